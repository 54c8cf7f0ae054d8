// The random picks and the shuffle: their exact rules (reproduced here from the same seeds), the
// edge cases of empty and tiny collections, and the weighted pick's proportions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/Extensions/CollectionExtensions.h"

namespace {

using Emberly::Extensions::CollectionExtensions;

// The defaults define the value expected from an empty collection, an empty name with weight 0,
// and the equality operator lets the test compare against it.
struct Item {
    std::string name;
    float weight = 0.0f;
    bool operator==(const Item&) const = default;
};

/// The fraction a freshly seeded generator draws first, for the engine state `seed` leaves.
float FreshFraction(std::uint64_t seed) {
    Engine::Random::InitState(seed);
    Engine::RandomGenerator fresh(Engine::Random::NextSeed());
    const float r = fresh.Value01();
    // NextSeed has moved the shared generator, so it is set back. The pick made next then draws
    // the same seed and gets the same fraction; a draw from the shared generator in between would
    // break the match.
    Engine::Random::InitState(seed);
    return r;
}

// The weights add up to 4, so the first item is expected in 1/4 of the draws. Over 20000 draws the
// standard deviation of that share is about 0.003, which leaves the tolerance of 0.02 wide, and
// the fixed seed makes the outcome repeatable.
TEST(PickRandomByWeight, WeightsOneZeroThreeGiveTheFirstAQuarterOfTheTimeAndNeverTheSecond) {
    const std::vector<Item> items = {{"a", 1.0f}, {"b", 0.0f}, {"c", 3.0f}};
    Engine::Random::InitState(2024);
    int counts[3] = {0, 0, 0};
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const Item picked = CollectionExtensions::PickRandomByWeight(items, [](const Item& x) { return x.weight; });
        ++counts[picked.name[0] - 'a'];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0] / static_cast<double>(kDraws), 0.25, 0.02);
    EXPECT_EQ(counts[0] + counts[2], kDraws);
}

TEST(PickRandomByWeight, FollowsTheRunningSumRuleExactly) {
    const std::vector<std::vector<float>> tables = {{1, 0, 3}, {0.5f, 0.25f, 0.25f}, {2, 2, 2, 2}, {0, 0, 7}, {5}};
    for (const auto& weights : tables) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            const float r = FreshFraction(seed);
            // Summed as float and in item order. Another type or order could round differently and
            // move a pick that lies close to a boundary.
            float total = 0.0f;
            for (float w : weights) total += w;
            std::size_t expected = 0;
            for (float sum = 0.0f; expected < weights.size(); ++expected) {
                sum += weights[expected];
                if (sum >= total * r) break;
            }
            // The items are their own indices, so the result names a position even where weights
            // are equal, as in the table of four twos.
            std::vector<int> indices(weights.size());
            for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
            const int picked =
                CollectionExtensions::PickRandomByWeight(indices, [&](int i) { return weights[static_cast<std::size_t>(i)]; });
            ASSERT_EQ(picked, static_cast<int>(expected)) << "seed " << seed;
        }
    }
}

TEST(PickRandomByWeight, EvaluatesTheWeightTwicePerItemAndAllZeroGivesTheFirst) {
    const std::vector<std::string> items = {"x", "y", "z"};
    int calls = 0;
    Engine::Random::InitState(5);
    // All weights 0: the target is 0 and the first running sum (0) is not less than it.
    const std::string picked = CollectionExtensions::PickRandomByWeight(items, [&](const std::string&) {
        ++calls;
        return 0.0f;
    });
    EXPECT_EQ(picked, "x");
    EXPECT_EQ(calls, 3 + 1) << "three for the total, one for the walk that stops at the first";

    calls = 0;
    // The total is 1 and the running sums are 0, 0, 1, so any fraction above 0 carries the walk to
    // z: three calls for the total and three for the walk.
    CollectionExtensions::PickRandomByWeight(items, [&](const std::string& s) {
        ++calls;
        return s == "z" ? 1.0f : 0.0f;
    });
    EXPECT_EQ(calls, 6) << "the walk to the last item evaluates every weight again";
}

// Nothing can be picked from an empty collection, and the answer is a value-initialised element,
// not an exception. A caller cannot tell a returned 0 or "" from a real element of that value.
TEST(PickRandom, EmptyCollectionsGiveTheDefaultValue) {
    EXPECT_EQ(CollectionExtensions::PickRandomByWeight(std::vector<Item>{}, [](const Item& x) { return x.weight; }), Item{});
    EXPECT_EQ(CollectionExtensions::PickRandom(std::vector<int>{}), 0);
    EXPECT_EQ(CollectionExtensions::PickRandom(std::vector<std::string>{}), "");
}

TEST(PickRandom, DrawsTheIndexFromTheSharedGeneratorAndWalksTheSequence) {
    // A list has no indexing, so this also checks that the pick needs nothing more than forward
    // iteration.
    const std::list<std::string> items = {"a", "b", "c", "d", "e"};
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Engine::Random::InitState(seed);
        const int index = Engine::Random::Range(0, 5);
        // Rewinds the shared generator after the reference draw, so that PickRandom makes the same
        // draw. Index 2, for example, must give "c".
        Engine::Random::InitState(seed);
        EXPECT_EQ(CollectionExtensions::PickRandom(items), std::string(1, static_cast<char>('a' + index)));
    }
}

// Shuffle takes just a seed from the shared generator and draws its indices from a generator of
// its own, whereas PickRandom draws directly from the shared one. The reference loop has to follow
// the same path to match.
TEST(Shuffle, IsTheFisherYatesShuffleFromTheEndWithAFreshGenerator) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7};
        Engine::Random::InitState(seed);
        Engine::RandomGenerator fresh(Engine::Random::NextSeed());
        for (int n = static_cast<int>(expected.size()); n > 1;) {
            // Drawn before n is lowered, so k may be the last open position itself and the element
            // can stay put. The first round picks from 0 to 7 and swaps with position 7.
            const int k = fresh.Range(0, n);
            --n;
            std::swap(expected[n], expected[k]);
        }
        Engine::Random::InitState(seed);
        std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
        std::vector<int>& returned = CollectionExtensions::Shuffle(list);
        // The list is shuffled in place and the return value refers to that same list, not to a
        // copy.
        EXPECT_EQ(&returned, &list);
        ASSERT_EQ(list, expected) << "seed " << seed;
    }
}

TEST(Shuffle, ListsShorterThanTwoStayAsTheyAreAndDrawNothing) {
    for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{42}}) {
        const std::vector<int> before = list;
        Engine::Random::InitState(77);
        CollectionExtensions::Shuffle(list);
        // If the shuffle had taken a seed, this would be the second one after InitState(77) and
        // would differ from the first one read below.
        const std::uint64_t next = Engine::Random::NextSeed();
        Engine::Random::InitState(77);
        EXPECT_EQ(next, Engine::Random::NextSeed()) << "the shared generator did not move";
        EXPECT_EQ(list, before);
    }
}

// Sorting a copy and comparing it with the full alphabet run shows that nothing was lost or
// doubled. The input was in sorted order, so a list that differs from the sorted copy has been
// rearranged.
TEST(Shuffle, KeepsEveryElement) {
    Engine::Random::InitState(3);
    std::vector<std::string> list = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    CollectionExtensions::Shuffle(list);
    std::vector<std::string> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ::testing::ElementsAre("a", "b", "c", "d", "e", "f", "g", "h", "i", "j"));
    EXPECT_NE(list, sorted) << "this seed moves something";
}

// Both forms are covered: a pointer, where null counts as empty, and a reference, where only the
// size matters.
TEST(IsNullOrEmpty, AbsentAndEmptyCollectionsAreEmpty) {
    const std::vector<int>* absent = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one = {1};
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(absent));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&one));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(empty));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(one));
}

}  // namespace
