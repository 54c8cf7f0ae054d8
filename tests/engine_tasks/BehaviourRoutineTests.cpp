// A routine started on a behaviour stops with it: when the behaviour is disabled, its object is
// deactivated, or the object is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskCompletionSource.h"
#include "engine/core/World.h"
#include "tests/engine_tasks/TaskTestSupport.h"

namespace {

using Engine::Routine;
using Engine::SceneObject;
using Engine::Task;
using Engine::TaskCompletionSource;
using Engine::TaskScheduler;
using Engine::World;
using Log = std::vector<std::string>;

// Checks that routines live and end with the behaviour that owns them. The tests create a
// SceneObject in the World, add a behaviour, start Walk on it, and then disable, deactivate or
// destroy something before stepping more frames. The log shows how far a routine's body got, and
// the alive counter, driven by a Probe inside the coroutine, shows whether its frame still exists.
// Both are locals of the test reached through raw pointers, so a routine that is still running
// must be ended by a World shutdown before the test body returns.
class Walker : public Engine::Behaviour {};

// Passes through three kinds of wait in turn: a frame, a task, then an endless 0.1 second timer.
// The last log entry therefore tells which wait the routine has reached. It runs up to the first
// wait without logging, so a routine stopped before its first frame leaves the log empty. The task
// is taken by value and so is kept in the coroutine frame.
Routine Walk(Log* log, int* alive, Task<int> task) {
    TaskTests::Probe probe(*alive);
    co_await Engine::NextFrame();
    log->push_back("frame");
    co_await task;
    log->push_back("task");
    for (;;) {
        co_await Engine::WaitForSeconds(0.1f);
        log->push_back("tick");
    }
}

class BehaviourRoutineTests : public TaskTests::SchedulerTest {
protected:
    // Clears the world before the base teardown, which also covers a test that left early through
    // a failed ASSERT. Tests that shut the world down themselves reach this as a further Shutdown.
    void TearDown() override {
        World::Instance().Shutdown();
        SchedulerTest::TearDown();
    }
};

TEST_F(BehaviourRoutineTests, RoutineStopsWhenItsBehaviourGoesAway) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&, Walker&)> end;
    };
    const Case cases[] = {
        {"component disabled", [](SceneObject&, Walker& w) { w.SetEnabled(false); }},
        {"object deactivated", [](SceneObject& o, Walker&) { o.SetActive(false); }},
        {"object destroyed",
         [](SceneObject& o, Walker&) {
             Engine::Destroy(&o);
             // Run by hand so that the destruction is over before the alive check that follows the
             // case.
             World::Instance().ProcessDestroys();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        int alive = 0;
        TaskCompletionSource<int> source;
        SceneObject* object = SceneObject::Create("walker");
        Walker* walker = object->AddComponent<Walker>();
        walker->Routines().Start(Walk(&log, &alive, source.Task()));
        Frame();
        EXPECT_EQ(log, (Log{"frame"}));
        EXPECT_EQ(walker->Routines().Count(), 1u);

        c.end(*object, *walker);
        EXPECT_EQ(alive, 0) << "the routine's frame is destroyed with the stop";

        // The routine was waiting on this task when it was stopped. A continuation left behind
        // would log "task" in the next frames, and then "tick", since a 0.2 second frame outlasts
        // the 0.1 second timer.
        source.SetCompleted(1);
        for (int i = 0; i < 5; ++i) Frame(0.2, 0.2);
        EXPECT_EQ(log, (Log{"frame"}));
        // Each case starts from an empty world, and the object goes while the locals of this pass
        // still exist.
        World::Instance().Shutdown();
    }
}

TEST_F(BehaviourRoutineTests, RoutineStartedAgainAfterReEnableRunsAfresh) {
    Log log;
    int alive = 0;
    TaskCompletionSource<int> source;
    // Completed in advance, so awaiting the task costs no extra frame: "frame" and "task" are
    // logged in the same Frame call below.
    source.SetCompleted(0);
    SceneObject* object = SceneObject::Create("walker");
    Walker* walker = object->AddComponent<Walker>();
    // This first routine is stopped before it logs anything, so the entries checked below come
    // from the second one alone.
    walker->Routines().Start(Walk(&log, &alive, source.Task()));
    walker->SetEnabled(false);
    walker->SetEnabled(true);
    EXPECT_EQ(walker->Routines().Count(), 0u) << "enabling again does not bring a stopped routine back";
    walker->Routines().Start(Walk(&log, &alive, source.Task()));
    Frame(0.2, 0.2);
    EXPECT_EQ(log, (Log{"frame", "task"}));
    Frame(0.2, 0.2);
    EXPECT_EQ(log, (Log{"frame", "task", "tick"}));
    EXPECT_EQ(alive, 1);
    World::Instance().Shutdown();  // destroys the object, and with it the routine
    EXPECT_EQ(alive, 0);
}


/// Starts a routine from each of its handlers and notes what StartRoutine returned.
class HandlerStarter : public Engine::Behaviour {
public:
    Log* log = nullptr;
    int* alive = nullptr;
    Task<int> task;
    void Awake() override { Try("Awake"); }
    void OnEnable() override { Try("OnEnable"); }
    void OnDisable() override { Try("OnDisable"); }
    void OnDestroy() override { Try("OnDestroy"); }

private:
    void Try(const char* handler) {
        // The test sets log after adding the component. A handler that runs before that has
        // nothing to write to and starts nothing.
        if (!log) return;
        // Walk's body does not begin until the start is accepted, so a refused start never
        // constructs the Probe and leaves alive unchanged.
        const Engine::RoutineHandle handle = StartRoutine(Walk(log, alive, task));
        log->push_back(std::string(handler) + (handle.IsValid() ? " started" : " refused"));
    }
};

TEST_F(BehaviourRoutineTests, RoutinesStartOnlyOnActiveAndEnabledBehaviours) {
    std::vector<std::string> errors;
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view text) {
        // Keeps errors only, so that messages of other levels cannot upset the check for exactly
        // one entry.
        if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    struct Case {
        const char* name;
        std::function<void(SceneObject&, Walker&)> make;  // leaves the walker not active and enabled
    };
    const Case cases[] = {
        {"component disabled", [](SceneObject&, Walker& w) { w.SetEnabled(false); }},
        {"object inactive", [](SceneObject& o, Walker&) { o.SetActive(false); }},
        {"parent inactive",
         [](SceneObject& o, Walker&) {
             SceneObject* parent = SceneObject::Create("parent");
             parent->SetActive(false);
             // The walker's own enabled flag and its object's own active flag stay on here. The
             // refusal has to come from the state of the parent.
             o.GetTransform().SetParent(&parent->GetTransform());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        Log log;
        int alive = 0;
        TaskCompletionSource<int> source;
        SceneObject* object = SceneObject::Create("walker");
        Walker* walker = object->AddComponent<Walker>();
        c.make(*object, *walker);
        const Engine::RoutineHandle handle = walker->StartRoutine(Walk(&log, &alive, source.Task()));
        EXPECT_FALSE(handle.IsValid());
        EXPECT_EQ(alive, 0) << "a refused routine never runs and its frame is gone";
        EXPECT_EQ(walker->Routines().Count(), 0u);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'walker' is not active and enabled"), std::string::npos) << errors[0];

        // Goes to the set directly instead of through StartRoutine, so the set itself must refuse
        // as well. The task comes back canceled, unlike that of a routine stopped after its start,
        // which stays incomplete.
        Task<void> asTask = walker->Routines().StartAsTask(Walk(&log, &alive, source.Task()));
        EXPECT_TRUE(asTask.IsCanceled()) << "a refused task start does not leave its awaiter waiting";
        EXPECT_EQ(alive, 0);
        for (int i = 0; i < 3; ++i) Frame(0.2, 0.2);
        EXPECT_TRUE(log.empty());
        World::Instance().Shutdown();
    }
    Engine::Log::SetSink({});
}

TEST_F(BehaviourRoutineTests, HandlersStartRoutinesOnlyWhileTheBehaviourIsLive) {
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    Log log;
    int alive = 0;
    TaskCompletionSource<int> source;
    SceneObject* object = SceneObject::Create("starter");
    // Deactivated before the component is added, which holds back Awake and OnEnable until the
    // fields they use are set. SetActive(true) then runs both, in that order.
    object->SetActive(false);
    auto* starter = object->AddComponent<HandlerStarter>();
    starter->log = &log;
    starter->alive = &alive;
    starter->task = source.Task();
    object->SetActive(true);
    EXPECT_EQ(log, (Log{"Awake started", "OnEnable started"}));
    EXPECT_EQ(starter->Routines().Count(), 2u);
    log.clear();

    // Destroying an active object runs OnDisable and then OnDestroy. The behaviour already counts
    // as not live inside OnDisable, so neither handler can start a routine that would outlast the
    // stop.
    Engine::Destroy(object);
    World::Instance().ProcessDestroys();
    EXPECT_EQ(log, (Log{"OnDisable refused", "OnDestroy refused"}));
    EXPECT_EQ(alive, 0) << "the two routines stopped with the disable, none was started after it";
    source.SetCompleted(1);
    for (int i = 0; i < 3; ++i) Frame(0.2, 0.2);
    EXPECT_EQ(log, (Log{"OnDisable refused", "OnDestroy refused"}));
    Engine::Log::SetSink({});
}

}  // namespace
