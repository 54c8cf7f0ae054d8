#pragma once
// Base of every engine object (scene objects, components, templates). Each has an instance id that is
// unique for the life of the process, and a slot in the handle table so that Ref<T> can tell when it
// is gone.
#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the whole process (a 64-bit counter that starts at 1); never reused.
    std::int64_t GetInstanceID() const { return m_instanceId; }
    /// Index of the object's entry in the handle table.
    std::uint32_t HandleSlot() const { return m_slot; }
    /// Generation of that entry when this object took it (never 0, which handles read as null).
    std::uint32_t HandleGeneration() const { return m_generation; }

private:
    std::int64_t m_instanceId;
    std::uint32_t m_slot;
    std::uint32_t m_generation;
};

/// Index-and-generation table behind handles: a slot freed by a destroyed object gets a new generation,
/// so an old handle to it is detected instead of dereferenced.
///
/// Reuse rules, so that a stale handle can never resolve to a later object:
/// - freed slots are reused first in, first out, and only once more than kMinimumFreeSlots are free,
///   so one slot's generations advance slowly even when objects come and go every frame;
/// - a slot whose generation would wrap past the largest value is retired for good (generation 0 is
///   the null handle, and wrapping would bring old generations back).
class ObjectTable {
public:
    /// Freed slots that wait before one is reused (they cost 16 bytes each).
    static constexpr std::size_t kMinimumFreeSlots = 1024;
    /// The last generation a slot may carry; a slot freed at it is retired.
    static constexpr std::uint32_t kLastGeneration = std::numeric_limits<std::uint32_t>::max();

    /// The live object in `slot` if its generation still matches, else null.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) {
        // Plain globals rather than the vector itself: handles are read in every per-frame list.
        if (slot >= s_size) return nullptr;
        const Entry& entry = s_data[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }
    /// Number of live objects (tests and diagnostics).
    static std::size_t LiveCount();
    /// Number of objects ever made (tests and diagnostics: with LiveCount, whether a stretch of frames
    /// made or deleted any object).
    static std::int64_t CreatedCount();
    /// Number of slots retired because their generation ran out (tests and diagnostics).
    static std::size_t RetiredCount();
    /// Sets the generation a free or live slot goes on from (tests: reaching the end of the range).
    static void SetGenerationForTests(std::uint32_t slot, std::uint32_t generation);

private:
    friend class Object;
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = kNoSlot;  // the next slot in the free queue
    };
    static std::vector<Entry>& Entries();
    static inline const Entry* s_data = nullptr;  // Entries().data(), kept in step with its growth
    static inline std::size_t s_size = 0;          // Entries().size()
    static std::uint32_t Acquire(Object& object);
    static void Release(std::uint32_t slot);
};

}  // namespace Engine
