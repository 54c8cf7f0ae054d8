// Frame time and real time: a stall is capped for the simulation but not for real time, so real-time
// waits end in the first frame whose clock reaches them.
#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/scope/EngineScope.h"

namespace {

using Engine::Time;

// The flag is written after the wait resumes, possibly in a later frame, so what `done` points to
// must outlive the task.
Engine::Task<void> WaitRealSeconds(float seconds, bool* done) {
    co_await Engine::WaitForSecondsRealtime(seconds);
    *done = true;
}

class FrameTimeTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void TearDown() override { engineScope.End(); }
};

TEST_F(FrameTimeTest, StallsAreCappedForFrameTimeButNotForRealTime) {
    struct Case {
        const char* name;
        float frameSeconds;
        float timeScale;
        // The real clock advances by the full frame length, while the two values below are limited
        // to MaximumDeltaTime, and the scaled one is then multiplied by the time scale.
        double expectedReal;
        float expectedUnscaled;
        float expectedScaled;
    };
    const Case cases[] = {
        {"ordinary frame", 1.0f / 60.0f, 1.0f, 1.0 / 60.0, 1.0f / 60.0f, 1.0f / 60.0f},
        {"two second stall", 2.0f, 1.0f, 2.0, Time::MaximumDeltaTime, Time::MaximumDeltaTime},
        {"stall while paused", 5.0f, 0.0f, 5.0, Time::MaximumDeltaTime, 0.0f},
        {"stall at half speed", 1.0f, 0.5f, 1.0, Time::MaximumDeltaTime, 0.5f * Time::MaximumDeltaTime},
        {"clock going backwards", -1.0f, 1.0f, 0.0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        // A first frame moves the clocks off zero, and the checks below compare differences, so
        // the result does not depend on where the clocks stand.
        Engine::Frame::Run(0.25f);
        const double realBefore = Time::RealtimeSinceStartup();
        const double scaledBefore = Time::TimeSinceStart();
        Engine::Frame::Run(c.frameSeconds);
        EXPECT_NEAR(Time::RealtimeSinceStartup() - realBefore, c.expectedReal, 1e-6);
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), c.expectedUnscaled);
        // In the row "stall at half speed" one second is first capped to MaximumDeltaTime and then
        // halved. Scaling before capping could give a different value.
        EXPECT_FLOAT_EQ(Time::DeltaTime(), c.expectedScaled);
        EXPECT_NEAR(Time::TimeSinceStart() - scaledBefore, c.expectedScaled, 1e-6);
    }
}

TEST_F(FrameTimeTest, RealTimeWaitEndsInTheStalledFrameThatReachesIt) {
    bool done = false;
    // The task object is kept so that its state can be checked after the wait has ended.
    Engine::Task<void> wait = WaitRealSeconds(1.5f, &done);
    Engine::Frame::Run(1.0f / 60.0f);
    EXPECT_FALSE(done);
    // The two frames add up to about 2.02 s of real time, past the 1.5 s asked for, so the wait
    // has to end in this frame and not in a later one.
    Engine::Frame::Run(2.0f);  // one stall: the clock is now past 1.5 s
    EXPECT_TRUE(done);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

}  // namespace
