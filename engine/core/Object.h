#pragma once
// Base of every engine object (scene objects, components, templates). Each has an instance id that is
// unique and stable for the run, and a slot in the handle table so that Ref<T> can tell when it is gone.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the whole run; never reused.
    std::int32_t GetInstanceID() const { return m_instanceId; }
    /// Index of the object's entry in the handle table.
    std::uint32_t HandleSlot() const { return m_slot; }
    /// Generation of that entry when this object took it.
    std::uint32_t HandleGeneration() const { return m_generation; }

private:
    std::int32_t m_instanceId;
    std::uint32_t m_slot;
    std::uint32_t m_generation;
};

/// Index-and-generation table behind handles: a slot freed by a destroyed object gets a new generation,
/// so an old handle to it is detected instead of dereferenced.
class ObjectTable {
public:
    /// The live object in `slot` if its generation still matches, else null.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) {
        auto& entries = Entries();
        if (slot >= entries.size()) return nullptr;
        const Entry& entry = entries[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }
    /// Number of live objects (tests and diagnostics).
    static std::size_t LiveCount();

private:
    friend class Object;
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Entry>& Entries();
    static std::vector<std::uint32_t>& FreeSlots();
};

}  // namespace Engine
