// A routine started on a behaviour stops with it: when the behaviour is disabled, its object is
// deactivated, or the object is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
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

class Walker : public Engine::Behaviour {};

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

        source.SetCompleted(1);
        for (int i = 0; i < 5; ++i) Frame(0.2, 0.2);
        EXPECT_EQ(log, (Log{"frame"}));
        World::Instance().Shutdown();
    }
}

TEST_F(BehaviourRoutineTests, RoutineStartedAgainAfterReEnableRunsAfresh) {
    Log log;
    int alive = 0;
    TaskCompletionSource<int> source;
    source.SetCompleted(0);
    SceneObject* object = SceneObject::Create("walker");
    Walker* walker = object->AddComponent<Walker>();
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

}  // namespace
