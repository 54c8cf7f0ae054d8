#pragma once
// Raised by the stats service each time a modifier changes a stat's total.
#include "game/Services/Stats/StatId.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Services::Stats {

/// A stat's total changed; carries the new total, not the change.
class StatChangedEvent : public Relaywork::GameEvent {
public:
    /// The event for `statId` whose total is now `statValue`.
    StatChangedEvent(Stats::StatId statId, float statValue) : _statId(statId), _statValue(statValue) {}
    /// The stat that changed.
    Stats::StatId StatId() const { return _statId; }
    /// The stat's new total.
    float StatValue() const { return _statValue; }

private:
    Stats::StatId _statId;
    float _statValue;
};

}  // namespace Orbelle::Dustwain::Services::Stats
