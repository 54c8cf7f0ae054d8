#pragma once
// A list of items drawn at random by weight: each draw returns an item with probability weight / total
// weight, independently of earlier draws (drawing does not remove it).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Emberly::Extensions {

template <typename T>
class WeightedRandomList {
public:
    /// An empty list whose generator is seeded from the engine-wide source, so a seeded run repeats.
    WeightedRandomList() : m_random(Engine::Random::NextSeed()) {}
    /// An empty list drawing from a generator seeded with `seed`.
    explicit WeightedRandomList(std::uint64_t seed) : m_random(seed) {}

    /// Adds `item` with `weight`; a weight of 0 or less is not a chance and the item is not added.
    void Add(T item, std::int32_t weight) {
        if (weight <= 0) return;
        m_entries.push_back({std::move(item), weight});
        m_totalWeight += weight;
    }
    /// Removes every entry equal to `item`; false when there was none.
    bool Remove(const T& item) {
        bool removed = false;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->item == item) {
                m_totalWeight -= it->weight;
                it = m_entries.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        return removed;
    }
    /// One item drawn by weight, or null when the list is empty. The pointer lives until the next change.
    const T* Next() {
        if (m_entries.empty()) return nullptr;
        // A draw in [0, total): the entry whose cumulative range holds it wins.
        std::int64_t roll = static_cast<std::int64_t>(m_random.NextU64() % static_cast<std::uint64_t>(m_totalWeight));
        for (const Entry& entry : m_entries) {
            if (roll < entry.weight) return &entry.item;
            roll -= entry.weight;
        }
        return &m_entries.back().item;
    }
    /// The number of entries.
    std::size_t Count() const { return m_entries.size(); }
    /// True when nothing can be drawn.
    bool IsEmpty() const { return m_entries.empty(); }
    /// The sum of the weights.
    std::int64_t TotalWeight() const { return m_totalWeight; }

private:
    struct Entry {
        T item;
        std::int32_t weight;
    };
    std::vector<Entry> m_entries;
    std::int64_t m_totalWeight = 0;
    Engine::RandomGenerator m_random;
};

}  // namespace Emberly::Extensions
