/*
 * Keeps one list of systems per phase, sorted as systems are added, so that running a phase is a
 * plain walk from front to back. Run starts the clocks, then alternates these walks with the steps
 * of the World and the TaskScheduler. The lists, the id counter and the running flag share one
 * function-local state with no locking.
 */
#include "engine/core/Frame.h"

#include <algorithm>
#include <vector>

#include "engine/core/Precondition.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
struct SystemEntry {
    int id;
    int order;
    Frame::System system;
};
struct FrameState {
    std::vector<SystemEntry> phases[static_cast<int>(FramePhase::Count)];
    int nextId = 1;
    bool running = false;
};
FrameState& State() {
    // Allocated once and never deleted, so it stays usable while static objects are destroyed at
    // exit.
    static auto* state = new FrameState();
    return *state;
}
void RunPhase(FramePhase phase) {
    // Indexed walk: a system may add or remove systems; additions run from the next frame.
    auto& systems = State().phases[static_cast<int>(phase)];
    const std::size_t count = systems.size();
    for (std::size_t i = 0; i < count && i < systems.size(); ++i) {
        if (systems[i].system) systems[i].system();
    }
}
}  // namespace

int Frame::AddSystem(FramePhase phase, System system, int order) {
    ENGINE_PRECONDITION(static_cast<int>(phase) >= 0 && phase < FramePhase::Count, 0);
    auto& state = State();
    auto& systems = state.phases[static_cast<int>(phase)];
    // Ids start at 1 and are shared by all phases, which leaves 0 free to mean refused.
    const int id = state.nextId++;
    // Finds the first larger order, so equals keep their order of addition: with orders 0, 0, 5, a
    // new 0 goes in at index 2.
    auto at = std::upper_bound(systems.begin(), systems.end(), order, [](int o, const SystemEntry& e) { return o < e.order; });
    systems.insert(at, SystemEntry{id, order, std::move(system)});
    return id;
}

void Frame::RemoveSystem(int id) {
    for (auto& systems : State().phases)
        std::erase_if(systems, [id](const SystemEntry& e) { return e.id == id; });
}

bool Frame::IsRunning() { return State().running; }

void Frame::Run(float unscaledSeconds) {
    // A frame inside a frame would run the world's steps under the ones still iterating.
    ENGINE_PRECONDITION(!State().running);
    // The destructor clears the flag during unwinding too, so a caught exception does not block
    // later frames.
    struct RunningFlag {
        RunningFlag() { State().running = true; }
        ~RunningFlag() { State().running = false; }
    } flag;
    World& world = World::Instance();
    TaskScheduler& scheduler = TaskScheduler::Main();

    Time::BeginFrame(unscaledSeconds);
    scheduler.AdvanceClock(Time::TimeSinceStart(), Time::RealtimeSinceStartup());
    RunPhase(FramePhase::PlatformEvents);
    RunPhase(FramePhase::Physics);

    world.MergeNewSteps();
    world.RunStarts();
    world.RunUpdates();
    RunPhase(FramePhase::Update);

    scheduler.RunFrameContinuations();

    world.RunLateUpdates();
    RunPhase(FramePhase::LateUpdate);

    RunPhase(FramePhase::Interface);
    RunPhase(FramePhase::Render);

    scheduler.RunEndOfFrameContinuations();
    world.ProcessDestroys();
    SceneLoader::ProcessPendingLoad();
    RunPhase(FramePhase::EndOfFrame);
}

}  // namespace Engine
