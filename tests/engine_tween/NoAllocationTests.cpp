// Running tweens never allocate: stepping value tweens, transform tweens, shakes, punches and
// sequences, finishing and stopping them, is free of heap allocation once they were created. This
// binary replaces the global allocation functions with counting ones (malloc and free underneath).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "TweenTestSupport.h"

#include "tests/support/CountingAllocator.h"

namespace TweenTests {
namespace {

using Engine::CycleMode;
using Engine::Ease;
using Engine::Sequence;
using Engine::Tween;
using Engine::TweenRunner;

using NoAllocation = TweenTest;

TEST_F(NoAllocation, TheCounterSeesAllocations) {
    const long before = TestSupport::AllocationCount();
    int* volatile p = new int(3);  // volatile: the compiler may not drop the pair
    delete p;
    EXPECT_EQ(TestSupport::AllocationCount() - before, 1);
}

TEST_F(NoAllocation, SteppingFinishingAndStoppingTweensAllocatesNothing) {
    std::vector<Engine::Transform*> transforms;
    for (int i = 0; i < 100; ++i) transforms.push_back(&MakeObject(glm::vec3(static_cast<float>(i), 0, 0)));
    float sink = 0.0f;
    int callbacks = 0;
    std::vector<Tween> toStop;
    for (int i = 0; i < 100; ++i) {
        Engine::Transform& t = *transforms[i];
        Tween::LocalPosition(t, glm::vec3(1, 2, 3), 0.5f).SetCycles(-1, CycleMode::Yoyo);
        Tween::LocalScaleY(t, 2.0f, 0.25f, Ease::OutBack).SetCycles(-1);
        Tween::Custom(&t, 0.0f, 1.0f, 0.3f, [&sink](float v) { sink += v; }).SetCycles(-1).OnUpdate([&] { ++callbacks; });
        Engine::ShakeSettings shake;
        shake.cycles = -1;
        shake.enableFalloff = false;
        Tween::ShakeLocalPosition(t, shake);
        Tween::PunchScale(t, glm::vec3(0.2f), 0.4f).SetCycles(-1);
        Sequence::Create(-1)
            .Append(Tween::LocalPositionX(t, 5.0f, 0.25f))
            .AppendCallback([&] { ++callbacks; })
            .Join(Tween::Custom(nullptr, glm::vec4(0), glm::vec4(1), 0.5f, [&sink](glm::vec4 c) { sink += c.a; }))
            .Append(Tween::LocalPositionX(t, 0.0f, 0.25f));
        // These end or are stopped while allocations are counted.
        Tween::Custom(nullptr, 0.0f, 1.0f, 0.1f + 0.01f * static_cast<float>(i), [&sink](float v) { sink += v; })
            .OnComplete([&] { ++callbacks; });
        toStop.push_back(Tween::Delay(nullptr, 5.0f));
    }
    TweenRunner::Advance(1.0f / 60.0f, 1.0f / 60.0f);  // first steps take start values

    const long before = TestSupport::AllocationCount();
    for (int frame = 0; frame < 120; ++frame) {
        TweenRunner::Advance(1.0f / 60.0f, 1.0f / 60.0f);
        if (frame == 60)
            for (Tween& t : toStop) t.Stop();
    }
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0);
    EXPECT_EQ(TweenRunner::ActiveCount(), 600u);
    EXPECT_GT(callbacks, 0);
}

}  // namespace
}  // namespace TweenTests
