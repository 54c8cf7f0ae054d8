// The frame step every platform loop drives: a host that calls it once per host frame (a browser's
// animation frame) runs exactly the frames the limits allow, keeps the right frame, and stops on the
// stop condition or a quit request; the desktop's headless loop is the same step in a loop.
#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/platform/Application.h"
#include "engine/platform/desktop/RunLoops.h"
#include "engine/platform/loop/FrameStep.h"

namespace RenderTests {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FrameStepTest : public RenderTest {};

/// Calls the step the way a host-driven platform does: once per host frame, only while it is not
/// finished. Returns after `hostFrames` host frames.
void DriveFromHost(Engine::FrameStep& step, int hostFrames, std::vector<bool>* capturedAfter = nullptr) {
    for (int i = 0; i < hostFrames; ++i) {
        if (!step.Finished()) step.Run(kFrame);
        if (capturedAfter) capturedAfter->push_back(Engine::Graphics::HasCapture());
    }
}

TEST_F(FrameStepTest, AHostDrivenLoopRunsTheLimitAndKeepsTheLastCountedFrame) {
    OpenDevice();
    Engine::RunLimits limits;
    limits.frames = 5;
    limits.captureLastFrame = true;
    Engine::FrameStep step(limits);
    std::vector<bool> captured;
    const std::int64_t before = Engine::Time::FrameCount();
    DriveFromHost(step, 9, &captured);
    EXPECT_TRUE(step.Finished());
    EXPECT_EQ(step.Frames(), 5);
    EXPECT_EQ(Engine::Time::FrameCount() - before, 5) << "no frame runs once the step is finished";
    EXPECT_EQ(captured, (std::vector<bool>{false, false, false, false, true, true, true, true, true}))
        << "the fifth frame, the last counted one, is the one kept";
    step.CaptureIfMissing(kFrame);
    EXPECT_EQ(step.Frames(), 5) << "a frame was kept: nothing more is drawn";
}

TEST_F(FrameStepTest, TheStopConditionEndsTheRunAndAMissingCaptureIsDrawnOnce) {
    OpenDevice();
    struct Case {
        const char* name;
        bool capture;
        std::int64_t framesAfterCapture;
    };
    const Case cases[] = {{"a frame to keep", true, 4}, {"nothing to keep", false, 3}};
    for (const Case& c : cases) {
        Engine::RunLimits limits;
        limits.frames = 100;
        limits.captureLastFrame = c.capture;
        int checks = 0;
        limits.stopWhen = [&checks] { return ++checks == 3; };
        Engine::FrameStep step(limits);
        DriveFromHost(step, 10);
        EXPECT_EQ(step.Frames(), 3) << c.name;
        EXPECT_EQ(checks, 3) << c.name << ": checked once after each frame";
        EXPECT_FALSE(Engine::Graphics::HasCapture()) << c.name << ": the end came before the last counted frame";
        step.CaptureIfMissing(kFrame);
        EXPECT_EQ(step.Frames(), c.framesAfterCapture) << c.name;
        EXPECT_EQ(Engine::Graphics::HasCapture(), c.capture) << c.name;
        Engine::FramePixels pixels;
        Engine::Graphics::TakeCapture(pixels);
    }
}

TEST_F(FrameStepTest, ARealTimeLimitEndsTheRun) {
    Engine::RunLimits limits;
    limits.seconds = 0.0;
    Engine::FrameStep step(limits);
    EXPECT_TRUE(step.Finished()) << "no time left: not one frame";
    limits.seconds = 1e9;
    Engine::FrameStep longRun(limits);
    DriveFromHost(longRun, 4);
    EXPECT_EQ(longRun.Frames(), 4);
    EXPECT_FALSE(longRun.Finished());
}

// Quitting is a one-way switch of the process, so it runs in a child of its own.
TEST_F(FrameStepTest, AQuitRequestEndsTheRunAfterItsFrame) {
    EXPECT_EXIT(
        {
            Engine::FrameStep step(Engine::RunLimits{});
            step.Run(kFrame);
            Engine::Application::Quit();
            const bool finished = step.Finished();
            std::exit(finished && step.Frames() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FrameStepTest, TheHeadlessLoopCountsSecondsInFixedFramesAndDrawsTheFrameAfterAnEarlyStop) {
    OpenDevice();
    Engine::RunLimits limits;
    limits.seconds = 0.05;  // three frames of 1/60 s
    EXPECT_EQ(Engine::Desktop::RunHeadless(limits), 3);
    limits.captureLastFrame = true;
    int checks = 0;
    limits.stopWhen = [&checks] { return ++checks == 2; };
    EXPECT_EQ(Engine::Desktop::RunHeadless(limits), 3) << "stopped after two, the third drawn and kept";
    EXPECT_TRUE(Engine::Graphics::HasCapture());
}

}  // namespace
}  // namespace RenderTests
