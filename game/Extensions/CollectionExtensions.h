#pragma once
// Collection helpers of the in-house library: emptiness, a uniform pick, a pick by weight and an
// in-place shuffle.
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "engine/core/Random.h"

namespace Emberly::Extensions {

namespace CollectionDetail {
/// The element type of a collection walked with begin and end (written out: not every standard library
/// in use has the ranges library).
template <typename C>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const C&>()))>;
}  // namespace CollectionDetail

class CollectionExtensions {
public:
    /// True for an absent (null) or empty collection.
    template <typename C>
    static bool IsNullOrEmpty(const C* collection) {
        return collection == nullptr || std::begin(*collection) == std::end(*collection);
    }
    /// True for an empty collection.
    template <typename C>
    static bool IsNullOrEmpty(const C& collection) {
        return std::begin(collection) == std::end(collection);
    }

    /// An element drawn uniformly with the engine's shared random source (an integer in [0, count),
    /// then the element at that position); the element type's default for an empty collection.
    template <typename C>
    static CollectionDetail::ElementOf<C> PickRandom(const C& collection) {
        const auto count = std::distance(std::begin(collection), std::end(collection));
        if (count == 0) return CollectionDetail::ElementOf<C>{};
        const int index = Engine::Random::Range(0, static_cast<int>(count));
        return *std::next(std::begin(collection), index);
    }

    /// An element drawn by weight: with total the float sum of the weights and r uniform in [0, 1) from
    /// a freshly seeded generator, the first element at which the running sum of weights is not less
    /// than total × r. The weight function is called twice per element (for the total, then for the
    /// walk). A total of 0 gives the first element; an empty collection the element type's default.
    template <typename C, typename WeightSelector>
    static CollectionDetail::ElementOf<C> PickRandomByWeight(const C& collection, WeightSelector weightSelector) {
        float total = 0.0f;
        for (const auto& item : collection) total += static_cast<float>(weightSelector(item));
        Engine::RandomGenerator generator(Engine::Random::NextSeed());
        const float target = total * generator.Value01();
        float sum = 0.0f;
        for (const auto& item : collection) {
            sum += static_cast<float>(weightSelector(item));
            if (sum >= target) return item;
        }
        return CollectionDetail::ElementOf<C>{};
    }

    /// Shuffles `list` in place (Fisher–Yates from the end) with a freshly seeded generator: for n
    /// from the count down to 2, draw k in [0, n), decrease n, swap the elements at n and k. A list of
    /// fewer than two elements is left as it is and draws nothing. Returns the same list.
    template <typename List>
    static List& Shuffle(List& list) {
        const auto count = static_cast<int>(std::size(list));
        if (count < 2) return list;
        Engine::RandomGenerator generator(Engine::Random::NextSeed());
        for (int n = count; n > 1;) {
            const int k = generator.Range(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(n)], list[static_cast<std::size_t>(k)]);
        }
        return list;
    }
};

}  // namespace Emberly::Extensions
