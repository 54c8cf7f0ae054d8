#pragma once
// The base of every record raised on the event bus.
namespace Relaywork {

/// Base of every event record. Concrete events derive from it directly and carry read-only fields set
/// by their constructor. The bus delivers by exact run-time type, which is why the base is polymorphic.
class GameEvent {
public:
    /// Virtual, so that the bus can read the run-time type and records are destroyed through the base.
    virtual ~GameEvent() = default;
};

}  // namespace Relaywork
