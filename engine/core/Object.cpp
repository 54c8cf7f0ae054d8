#include "engine/core/Object.h"

namespace Engine {
namespace {
// Main thread only, like every engine object.
std::int64_t g_nextInstanceId = 1;
std::size_t g_liveCount = 0;
std::size_t g_retiredCount = 0;
// The free queue threads through the entries: no allocation when slots come and go.
std::uint32_t g_freeHead = std::numeric_limits<std::uint32_t>::max();
std::uint32_t g_freeTail = std::numeric_limits<std::uint32_t>::max();
std::size_t g_freeCount = 0;
}  // namespace

std::vector<ObjectTable::Entry>& ObjectTable::Entries() {
    static auto* entries = new std::vector<Entry>();  // outlives every static object that may hold a Ref
    return *entries;
}

std::size_t ObjectTable::LiveCount() { return g_liveCount; }

std::int64_t ObjectTable::CreatedCount() { return g_nextInstanceId - 1; }

std::size_t ObjectTable::RetiredCount() { return g_retiredCount; }

void ObjectTable::SetGenerationForTests(std::uint32_t slot, std::uint32_t generation) {
    auto& entries = Entries();
    if (slot < entries.size() && generation != 0) entries[slot].generation = generation;
}

std::uint32_t ObjectTable::Acquire(Object& object) {
    auto& entries = Entries();
    std::uint32_t slot;
    if (g_freeCount > kMinimumFreeSlots) {
        slot = g_freeHead;
        g_freeHead = entries[slot].nextFree;
        if (g_freeHead == kNoSlot) g_freeTail = kNoSlot;
        entries[slot].nextFree = kNoSlot;
        --g_freeCount;
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.push_back({});
        s_data = entries.data();
        s_size = entries.size();
    }
    entries[slot].object = &object;
    ++g_liveCount;
    return slot;
}

void ObjectTable::Release(std::uint32_t slot) {
    auto& entries = Entries();
    Entry& entry = entries[slot];
    entry.object = nullptr;
    --g_liveCount;
    if (entry.generation == kLastGeneration) {
        ++g_retiredCount;  // stays empty: its handles all read null from now on
        return;
    }
    ++entry.generation;
    if (g_freeTail == kNoSlot)
        g_freeHead = slot;
    else
        entries[g_freeTail].nextFree = slot;
    g_freeTail = slot;
    ++g_freeCount;
}

Object::Object() : m_instanceId(g_nextInstanceId++), m_slot(ObjectTable::Acquire(*this)) {
    m_generation = ObjectTable::Entries()[m_slot].generation;
}

Object::~Object() { ObjectTable::Release(m_slot); }

}  // namespace Engine
