#include "packages/event-bus/Runtime/EventManager.h"

#include <algorithm>
#include <iterator>

namespace Relaywork {

EventManager* EventManager::m_instance = nullptr;

EventManager& EventManager::Instance() {
    // Never destroyed, so that listeners unsubscribing from static destructors find it alive.
    if (m_instance == nullptr) m_instance = new EventManager();
    return *m_instance;
}

void EventManager::AddWrapper(const ListenerKey& key, UntypedEventDelegate wrapper) {
    auto chain = std::make_shared<std::vector<UntypedEventDelegate>>();
    auto found = m_delegates.find(key.type);
    if (found != m_delegates.end()) {
        chain->reserve(found->second->size() + 1);
        chain->assign(found->second->begin(), found->second->end());
    }
    chain->push_back(wrapper);
    auto [lookup, inserted] = m_delegateLookup.emplace(key, std::move(wrapper));
    try {
        m_delegates.insert_or_assign(key.type, Chain(std::move(chain)));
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
        const std::vector<UntypedEventDelegate>& old = *found->second;
        auto chain = std::make_shared<std::vector<UntypedEventDelegate>>();
        chain->reserve(old.size());
        // Wrappers are unique (duplicates are refused), so this drops exactly one entry.
        std::copy_if(old.begin(), old.end(), std::back_inserter(*chain),
                     [&](const UntypedEventDelegate& w) { return !(w == lookup->second); });
        if (chain->empty())
            m_delegates.erase(found);
        else
            found->second = std::move(chain);
    }
    m_delegateLookup.erase(lookup);
}

void EventManager::Raise(const GameEvent& e) {
    auto found = m_delegates.find(std::type_index(typeid(e)));
    if (found == m_delegates.end()) return;
    // The chain read now is the one delivered, whatever listeners do to the bus meanwhile.
    const Chain chain = found->second;
    for (const UntypedEventDelegate& listener : *chain) listener(e);
}

std::size_t EventManager::ChainLength(std::type_index type) const {
    auto found = m_delegates.find(type);
    return found == m_delegates.end() ? 0 : found->second->size();
}

}  // namespace Relaywork
