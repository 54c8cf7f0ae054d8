#include "packages/event-bus/Runtime/EventManager.h"


namespace Relaywork {

EventManager* EventManager::m_instance = nullptr;

EventManager& EventManager::Instance() {
    // Never destroyed, so that listeners unsubscribing from static destructors find it alive.
    if (m_instance == nullptr) m_instance = new EventManager();
    return *m_instance;
}

void EventManager::Reset() {
    if (m_instance == nullptr) return;
    m_instance->m_delegates.clear();
    m_instance->m_delegateLookup.clear();
}

void EventManager::AddWrapper(const ListenerKey& key, UntypedEventDelegate wrapper) {
    auto [lookup, inserted] = m_delegateLookup.emplace(key, wrapper);
    try {
        m_delegates[key.type].Add(std::move(wrapper));
    } catch (...) {
        m_delegateLookup.erase(lookup);  // keep the two tables in step when memory runs out
        throw;
    }
}

void EventManager::RemoveWrapper(const ListenerKey& key) {
    auto lookup = m_delegateLookup.find(key);
    if (lookup == m_delegateLookup.end()) return;
    auto found = m_delegates.find(key.type);
    if (found != m_delegates.end()) {
        // Wrappers are unique (duplicates are refused), so this takes out exactly one entry.
        found->second.Remove(lookup->second);
        // A running delivery holds the chain's list itself, so dropping the entry is safe.
        if (!found->second.HasListeners()) m_delegates.erase(found);
    }
    m_delegateLookup.erase(lookup);
}

void EventManager::Raise(const GameEvent& e) {
    auto found = m_delegates.find(std::type_index(typeid(e)));
    if (found == m_delegates.end()) return;
    found->second.Invoke(e);
}

std::size_t EventManager::ChainLength(std::type_index type) const {
    auto found = m_delegates.find(type);
    return found == m_delegates.end() ? 0 : found->second.Count();
}

}  // namespace Relaywork
