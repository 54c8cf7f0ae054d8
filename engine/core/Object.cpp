#include "engine/core/Object.h"

namespace Engine {
namespace {
std::int32_t g_nextInstanceId = 1;
std::size_t g_liveCount = 0;
}  // namespace

std::vector<ObjectTable::Entry>& ObjectTable::Entries() {
    static auto* entries = new std::vector<Entry>();  // outlives every static object that may hold a Ref
    return *entries;
}

std::vector<std::uint32_t>& ObjectTable::FreeSlots() {
    static auto* slots = new std::vector<std::uint32_t>();
    return *slots;
}

std::size_t ObjectTable::LiveCount() { return g_liveCount; }

Object::Object() : m_instanceId(g_nextInstanceId++) {
    auto& entries = ObjectTable::Entries();
    auto& freeSlots = ObjectTable::FreeSlots();
    if (freeSlots.empty()) {
        m_slot = static_cast<std::uint32_t>(entries.size());
        entries.push_back({});
    } else {
        m_slot = freeSlots.back();
        freeSlots.pop_back();
    }
    entries[m_slot].object = this;
    m_generation = entries[m_slot].generation;
    ++g_liveCount;
}

Object::~Object() {
    auto& entry = ObjectTable::Entries()[m_slot];
    entry.object = nullptr;
    ++entry.generation;
    ObjectTable::FreeSlots().push_back(m_slot);
    --g_liveCount;
}

}  // namespace Engine
