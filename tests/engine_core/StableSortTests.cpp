// The in-place stable sort of the per-frame lists: same order as std::stable_sort, ties kept.
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/StableSort.h"

namespace {

using Item = std::pair<int, int>;  // key, then the position it started at
// Compares keys alone, so items with equal keys are ties to the sort and their stored positions
// show whether it reordered them.
bool ByKey(const Item& a, const Item& b) { return a.first < b.first; }

// Pairs each key with its starting index. Keys 3, 1, 3 become (3,0), (1,1), (3,2), and a stable
// sort must give (1,1), (3,0), (3,2).
std::vector<Item> Tagged(const std::vector<int>& keys) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < keys.size(); ++i) items.emplace_back(keys[i], static_cast<int>(i));
    return items;
}

TEST(StableSortInPlaceTest, OrdersLikeStableSortAndKeepsTies) {
    const std::vector<std::vector<int>> cases = {
        {},
        {7},
        {1, 2, 3, 4},
        {4, 3, 2, 1},
        {2, 2, 2, 2},
        {3, 1, 3, 1, 3, 1},
        {0, 5, -1, 5, 0, -1, 9},
        {1, 0},
    };
    for (const std::vector<int>& keys : cases) {
        std::vector<Item> expected = Tagged(keys), actual = Tagged(keys);
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        Engine::StableSortInPlace(actual.begin(), actual.end(), ByKey);
        // Pair equality covers the position too, so swapped ties fail here even when the keys are
        // in order.
        EXPECT_EQ(actual, expected) << "case of " << keys.size() << " keys";
    }
    // The fixed seed makes a failing round repeat on the same standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> key(0, 9);
    for (int round = 0; round < 50; ++round) {
        // The round number doubles as the length, giving 0 to 49 keys. With only ten possible
        // values, lists longer than ten must contain ties.
        std::vector<int> keys(static_cast<std::size_t>(round));
        for (int& k : keys) k = key(random);
        std::vector<Item> expected = Tagged(keys), actual = Tagged(keys);
        std::stable_sort(expected.begin(), expected.end(), ByKey);
        Engine::StableSortInPlace(actual.begin(), actual.end(), ByKey);
        EXPECT_EQ(actual, expected) << "random round " << round;
    }
}

}  // namespace
