// The main-thread queue: frame and end-of-frame waits, timers on the two clocks, posted actions.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"
#include "tests/engine_tasks/TaskTestSupport.h"

namespace {

using Engine::Routine;
using Engine::RoutineSet;
using Engine::Task;
using Engine::TaskScheduler;
using Log = std::vector<std::string>;

// Checks the order in which the main-thread scheduler serves its waits and posted actions. A frame
// has two serving points: RunFrameContinuations, called step 4 here, resumes frame waits, due
// timers and posted actions, and RunEndOfFrameContinuations, step 7, resumes end-of-frame waits.
// Most tests go through Frame, while those that care about what happens between the steps call the
// scheduler directly. Work registered while its own step is running waits for that step in the
// next frame, and several tests rest on this rule.
class SchedulerTests : public TaskTests::SchedulerTest {};

// The name is taken by value so that it lives in the coroutine frame. Callers pass literals, and a
// reference would point to a temporary that is gone after the first wait.
Routine FrameThenEnd(Log* log, std::string name) {
    log->push_back(name + ":start");
    co_await Engine::NextFrame();
    log->push_back(name + ":frame");
    co_await Engine::EndOfFrame();
    log->push_back(name + ":end");
    co_await Engine::NextFrame();
    log->push_back(name + ":frame2");
}

// Logs nothing before its first wait, so only "a" and "b" show up right after the starts.
Routine EndFirst(Log* log) {
    co_await Engine::EndOfFrame();
    log->push_back("endFirst:end");
    co_await Engine::EndOfFrame();
    log->push_back("endFirst:end2");
}

TEST_F(SchedulerTests, NextFrameAndEndOfFrameResumeInFrameOrder) {
    Log log;
    RoutineSet set;
    set.Start(FrameThenEnd(&log, "a"));
    set.Start(EndFirst(&log));
    set.Start(FrameThenEnd(&log, "b"));
    EXPECT_EQ(log, (Log{"a:start", "b:start"}));

    auto& scheduler = TaskScheduler::Main();
    // The steps are called one by one instead of through Frame so that markers can be logged
    // between them. The second round does not advance the clock, since no timer is involved.
    scheduler.AdvanceClock(0.1, 0.1);
    scheduler.RunFrameContinuations();
    log.push_back("-- step 4 done");
    scheduler.RunEndOfFrameContinuations();
    log.push_back("-- step 7 done");
    scheduler.RunFrameContinuations();
    scheduler.RunEndOfFrameContinuations();

    // Waits resume in registration order; an end-of-frame wait made during step 4 ends the same frame,
    // one made during step 7 ends the next frame.
    EXPECT_EQ(log, (Log{"a:start", "b:start", "a:frame", "b:frame", "-- step 4 done", "endFirst:end", "a:end",
                        "b:end", "-- step 7 done", "a:frame2", "b:frame2", "endFirst:end2"}));
    EXPECT_EQ(set.Count(), 0u);
}

Routine CountFrames(int* count) {
    for (;;) {
        // Counts once during Start, before any frame, which is why the test expects 1 + frame.
        ++*count;
        co_await Engine::NextFrame();
    }
}

TEST_F(SchedulerTests, RoutineWaitingForTheNextFrameInALoopRunsOncePerFrame) {
    int count = 0;
    RoutineSet set;
    set.Start(CountFrames(&count));
    EXPECT_EQ(count, 1);
    for (int frame = 1; frame <= 5; ++frame) {
        Frame();
        EXPECT_EQ(count, 1 + frame);
    }
}

Routine Timed(Log* log, std::string name, float seconds, bool realtime) {
    if (realtime)
        co_await Engine::WaitForSecondsRealtime(seconds);
    else
        co_await Engine::WaitForSeconds(seconds);
    log->push_back(name);
}

TEST_F(SchedulerTests, ScaledWaitStandsStillWhileRealWaitGoesOn) {
    Log log;
    RoutineSet set;
    set.Start(Timed(&log, "scaled", 1.0f, false));
    set.Start(Timed(&log, "real", 1.0f, true));

    // Real time reaches 1.2 after three frames, past the 1.0 deadline, while the scaled clock
    // stays at 0.
    for (int i = 0; i < 3; ++i) Frame(0.0, 0.4);  // time scale 0: only real time moves
    EXPECT_EQ(log, (Log{"real"}));
    for (int i = 0; i < 10; ++i) Frame(0.0, 0.4);
    EXPECT_EQ(log, (Log{"real"}));

    // Scaled time is 0.6 now, still short of 1.0, although far more real time has passed.
    Frame(0.6, 0.6);
    EXPECT_TRUE(log.size() == 1);
    Frame(0.4, 0.4);  // scaled clock reaches 1.0
    EXPECT_EQ(log, (Log{"real", "scaled"}));
}

TEST_F(SchedulerTests, TimersFireAtTheFirstFrameWhoseClockReachesTheDeadline) {
    struct Case {
        float seconds;
        double step;
        int framesUntilResume;
    };
    const Case cases[] = {
        {0.0f, 0.1, 1},    // zero still waits for the next frame
        {-1.0f, 0.1, 1},   // so does a negative wait
        {0.25f, 0.1, 3},   // 0.1, 0.2 not yet; 0.3 reaches it
        {0.5f, 0.25, 2},   // exactly reaching the deadline counts
        {1.0f, 0.5, 2},
    };
    for (const Case& c : cases) {
        for (bool realtime : {false, true}) {
            // Drops what the previous case left and sets both of the fixture's times back to 0, so
            // that every case counts its frames from the same start.
            TaskScheduler::Main().Reset();
            scaledTime = realTime = 0.0;
            Log log;
            RoutineSet set;
            set.Start(Timed(&log, "done", c.seconds, realtime));
            int frames = 0;
            // The limit makes a timer that never fires fail the check below instead of hanging the
            // test.
            while (log.empty() && frames < 100) {
                Frame(c.step, c.step);
                ++frames;
            }
            EXPECT_EQ(frames, c.framesUntilResume) << "seconds " << c.seconds << " realtime " << realtime;
        }
    }
}

// A wait of zero seconds is due as soon as it is registered, yet it is not served by the step that
// is already running. Otherwise both entries would appear in one frame, and a loop of such waits
// could keep a step from ending.
Routine TimerChain(Log* log) {
    co_await Engine::WaitForSeconds(0.0f);
    log->push_back("first");
    co_await Engine::WaitForSeconds(0.0f);  // registered during step 4: served next frame
    log->push_back("second");
}

TEST_F(SchedulerTests, TimerRegisteredDuringTheStepWaitsForTheNextFrame) {
    Log log;
    RoutineSet set;
    set.Start(TimerChain(&log));
    Frame();
    EXPECT_EQ(log, (Log{"first"}));
    Frame();
    EXPECT_EQ(log, (Log{"first", "second"}));
}

// The step at 0.5 takes d out of the list from behind a, b and c, which are scanned and kept. They
// must stay in the order they were started, because all three come due together at 1.0.
TEST_F(SchedulerTests, TimersThatAreNotDueKeepTheirOrder) {
    Log log;
    RoutineSet set;
    set.Start(Timed(&log, "a", 1.0f, false));
    set.Start(Timed(&log, "b", 1.0f, false));
    set.Start(Timed(&log, "c", 1.0f, false));
    Frame(0.25, 0.25);
    set.Start(Timed(&log, "d", 0.25f, false));  // due at 0.5, before the others
    Frame(0.25, 0.25);
    EXPECT_EQ(log, (Log{"d"}));
    Frame(0.25, 0.25);
    EXPECT_EQ(log, (Log{"d"}));
    Frame(0.25, 0.25);
    EXPECT_EQ(log, (Log{"d", "a", "b", "c"}));
}

TEST_F(SchedulerTests, PostedActionsRunAtTheNextStepAndRepostsWaitAFrame) {
    auto& scheduler = TaskScheduler::Main();
    Log log;
    scheduler.Post([&] {
        log.push_back("first");
        // Posts while the queue is being run. The new action is held for the next step, so an
        // action that keeps reposting itself cannot trap the scheduler in one frame.
        scheduler.Post([&] { log.push_back("reposted"); });
    });
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(scheduler.HasPendingWork());
    scheduler.RunEndOfFrameContinuations();
    EXPECT_TRUE(log.empty()) << "posted actions belong to step 4";
    scheduler.RunFrameContinuations();
    EXPECT_EQ(log, (Log{"first"}));
    scheduler.RunFrameContinuations();
    EXPECT_EQ(log, (Log{"first", "reposted"}));
    EXPECT_FALSE(scheduler.HasPendingWork());
}

TEST_F(SchedulerTests, ThrowingPostedActionIsReportedAndTheOthersStillRun) {
    auto& scheduler = TaskScheduler::Main();
    Log log;
    // Posted first on purpose: "after" can be logged only if the step goes on past the exception.
    scheduler.Post([] { throw std::runtime_error("posted failure"); });
    scheduler.Post([&] { log.push_back("after"); });
    scheduler.RunFrameContinuations();
    EXPECT_EQ(log, (Log{"after"}));
    EXPECT_EQ(unhandled, (std::vector<std::string>{"posted failure"}));
}

TEST_F(SchedulerTests, HasPendingWorkSeesEveryKindOfWait) {
    auto& scheduler = TaskScheduler::Main();
    EXPECT_FALSE(scheduler.HasPendingWork());
    Log log;
    {
        // Covers a timer, removed when the set is destroyed. The blocks below cover an
        // end-of-frame wait, removed by StopAll, and a frame wait, removed by Reset.
        RoutineSet set;
        set.Start(Timed(&log, "t", 5.0f, true));
        EXPECT_TRUE(scheduler.HasPendingWork());
    }
    EXPECT_FALSE(scheduler.HasPendingWork()) << "a stopped routine leaves nothing behind";
    {
        RoutineSet set;
        set.Start(EndFirst(&log));
        EXPECT_TRUE(scheduler.HasPendingWork());
        set.StopAll();
        EXPECT_FALSE(scheduler.HasPendingWork());
    }
    int count = 0;
    RoutineSet set;
    set.Start(CountFrames(&count));
    EXPECT_TRUE(scheduler.HasPendingWork());
    scheduler.Reset();
    EXPECT_FALSE(scheduler.HasPendingWork());
    // Reset stops the routine in its set too, so the set does not keep counting a routine that
    // nothing will resume.
    EXPECT_EQ(set.Count(), 0u);
}

// Calls the frame step from a routine which that same step is resuming. The scheduler refuses, and
// the error escapes the routine and lands in unhandled.
Routine RunsTheStepAgain() {
    co_await Engine::NextFrame();
    TaskScheduler::Main().RunFrameContinuations();
}

TEST_F(SchedulerTests, RunningAStepFromInsideAContinuationIsRefused) {
    RoutineSet set;
    set.Start(RunsTheStepAgain());
    Frame();
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled[0].find("inside a continuation"), std::string::npos);
}

}  // namespace
