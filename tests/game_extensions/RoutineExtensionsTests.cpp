// AsTask: a routine run on a component, awaited as a task that completes when the routine ends, and
// never when the component stops running routines first.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "ExtensionsTestSupport.h"
#include "game/Common/Extensions/RoutineExtensions.h"

namespace ExtensionsTests {
namespace {

using Orbelle::Common::Extensions::RoutineExtensions;

class Owner : public Engine::Behaviour {};

// Each resume adds one to *progress, so the counter tells how many frames the routine has lived
// through. The last increment and the end of the routine fall in the same resume, so Frames(3) is
// over in its third frame. The int must outlive the routine.
Engine::Routine Frames(int count, int* progress) {
    for (int i = 0; i < count; ++i) {
        co_await Engine::NextFrame();
        ++*progress;
    }
}

// Suspends once before it throws, so the exception comes out of a resume in a later frame and not
// out of the call that starts the routine.
Engine::Routine Failing() {
    co_await Engine::NextFrame();
    throw std::runtime_error("routine failed");
}

// The task is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle while it is suspended.
Engine::Task<void> AwaitAndRecord(Engine::Task<bool> task, std::vector<bool>* results) {
    results->push_back(co_await task);
}

class RoutineExtensions_ : public SceneFixture {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        owner = Engine::SceneObject::Create("Owner")->AddComponent<Owner>();
    }
};

TEST_F(RoutineExtensions_, CompletesWithTrueWhenTheRoutineHasRunToItsEnd) {
    int progress = 0;
    Engine::Task<bool> task = RoutineExtensions::AsTask(Frames(3, &progress), *owner);
    std::vector<bool> results;
    AwaitAndRecord(task, &results);
    Step(2);
    EXPECT_FALSE(task.IsCompleted());
    Step(1);
    EXPECT_EQ(progress, 3);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(task.Result());
    // One more frame runs before the recorded results are read, so the check does not depend on
    // the awaiting coroutine resuming in the very frame that completes the task.
    Step(1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(owner->Routines().Count(), 0u);
}

TEST_F(RoutineExtensions_, AnEmptyRoutineCompletesAtOnce) {
    Engine::Task<bool> task = RoutineExtensions::AsTask(Engine::Routine(), *owner);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(RoutineExtensions_, NeverCompletesWhenTheOwnerStopsFirst) {
    int progress = 0;
    Engine::Task<bool> task = RoutineExtensions::AsTask(Frames(3, &progress), *owner);
    Step(1);
    // Enabling again straight away shows that the routine is dropped, not paused: progress stays
    // at 1 through five more frames.
    owner->SetEnabled(false);
    owner->SetEnabled(true);
    Step(5);
    EXPECT_EQ(progress, 1);
    EXPECT_FALSE(task.IsCompleted());

    int second = 0;
    Engine::Task<bool> other = RoutineExtensions::AsTask(Frames(3, &second), *owner);
    Step(1);
    Engine::Destroy(&owner->GetSceneObject());  // deferred: one more frame runs before it
    Step(5);
    // One increment comes from the single step and one from the frame that still runs before the
    // deferred destruction, so 1 + 1 = 2.
    EXPECT_EQ(second, 2);
    EXPECT_FALSE(other.IsCompleted());
}

TEST_F(RoutineExtensions_, AnOwnerThatIsNotRunningStartsNothing) {
    int progress = 0;
    owner->GetSceneObject().SetActive(false);
    Engine::Task<bool> task = RoutineExtensions::AsTask(Frames(1, &progress), *owner);
    EXPECT_EQ(owner->Routines().Count(), 0u);
    // Activating the object later does not start the routine after all: it was never queued, so
    // its task stays open.
    owner->GetSceneObject().SetActive(true);
    Step(3);
    EXPECT_EQ(progress, 0);
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(RoutineExtensions_, AFailingRoutineLeavesTheTaskRunningAndReportsTheFailure) {
    int reported = 0;
    Engine::TaskScheduler::Main().SetUnhandledExceptionHandler([&](std::exception_ptr) { ++reported; });
    Engine::Task<bool> task = RoutineExtensions::AsTask(Failing(), *owner);
    Step(3);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(reported, 1);
    // The handler holds a reference to the local counter, so it is removed before the test body
    // ends and the counter goes out of scope.
    Engine::TaskScheduler::Main().SetUnhandledExceptionHandler(nullptr);
}

}  // namespace
}  // namespace ExtensionsTests
