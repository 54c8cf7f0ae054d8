// Handles and instance ids: a stale handle never resolves to a later object, however many objects come
// and go, and ids never repeat.
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"

namespace {

using Engine::ObjectTable;
using Engine::ObjectTemplate;
using Engine::Ref;

/// The simplest engine object: a template that is never built.
std::unique_ptr<ObjectTemplate> MakeObject() { return std::make_unique<ObjectTemplate>("probe", nullptr); }

TEST(HandleTest, ObjectsThatComeAndGoDoNotReuseASlotAtOnce) {
    std::set<std::uint32_t> slots;
    std::vector<Ref<ObjectTemplate>> stale;
    for (int i = 0; i < 200; ++i) {
        auto object = MakeObject();
        slots.insert(object->HandleSlot());
        stale.emplace_back(object.get());
    }
    EXPECT_EQ(slots.size(), 200u) << "a freed slot waits while later objects take other slots";
    auto fresh = MakeObject();
    for (const auto& ref : stale) EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Ref<ObjectTemplate>(fresh.get()).Get(), fresh.get());
}

TEST(HandleTest, SlotWhoseGenerationRunsOutIsRetired) {
    // Free many slots, then bring the first one freed to the last generation and have it reused.
    std::vector<std::unique_ptr<ObjectTemplate>> crowd;
    for (std::size_t i = 0; i < 2 * ObjectTable::kMinimumFreeSlots; ++i) crowd.push_back(MakeObject());
    const std::uint32_t slot = crowd.front()->HandleSlot();
    const Ref<ObjectTemplate> firstInSlot(crowd.front().get());
    crowd.clear();
    ObjectTable::SetGenerationForTests(slot, ObjectTable::kLastGeneration);

    std::vector<std::unique_ptr<ObjectTemplate>> later;
    Ref<ObjectTemplate> lastInSlot;
    for (std::size_t i = 0; i < 2 * ObjectTable::kMinimumFreeSlots && !lastInSlot; ++i) {
        later.push_back(MakeObject());
        if (later.back()->HandleSlot() == slot) lastInSlot = later.back().get();
    }
    ASSERT_TRUE(lastInSlot) << "the slot is reused once it reaches the head of the free queue";
    EXPECT_EQ(lastInSlot->HandleGeneration(), ObjectTable::kLastGeneration);
    const std::size_t retiredBefore = ObjectTable::RetiredCount();
    later.clear();
    EXPECT_EQ(ObjectTable::RetiredCount(), retiredBefore + 1);

    // Whatever comes next: every live object resolves through its own handle, no stale one resolves,
    // and the retired slot is never handed out again.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<ObjectTemplate>> next;
        for (std::size_t i = 0; i < 2 * ObjectTable::kMinimumFreeSlots; ++i) {
            next.push_back(MakeObject());
            const Ref<ObjectTemplate> ref(next.back().get());
            ASSERT_EQ(ref.Get(), next.back().get());
            ASSERT_NE(next.back()->HandleSlot(), slot);
        }
        EXPECT_EQ(firstInSlot.Get(), nullptr);
        EXPECT_EQ(lastInSlot.Get(), nullptr);
    }
}

TEST(HandleTest, InstanceIdsAreWideAndNeverRepeat) {
    static_assert(std::numeric_limits<decltype(MakeObject()->GetInstanceID())>::max() >
                      std::numeric_limits<std::int32_t>::max(),
                  "instance ids must not run out within a process");
    std::set<std::int64_t> ids;
    std::int64_t previous = 0;
    for (int i = 0; i < 1000; ++i) {
        auto object = MakeObject();
        EXPECT_GT(object->GetInstanceID(), previous);
        previous = object->GetInstanceID();
        ids.insert(previous);
    }
    EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
