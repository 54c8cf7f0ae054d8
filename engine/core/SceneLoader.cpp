#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
struct LoaderState {
    std::unordered_map<std::string, SceneLoader::Builder> builders;
    std::optional<std::string> pending;
    bool loading = false;  // a scene is being unloaded or built
    Event<Scene&> loaded;
};
LoaderState& State() {
    static auto* state = new LoaderState();
    return *state;
}

/// Loads asked for one after another outside a frame (each built scene asking for the next) before
/// the rest waits for the end of a frame: a guard against scenes that load each other for ever.
constexpr int kMaxChainedLoads = 16;

/// Replaces the active scene by a fresh build of scene `name`.
bool BuildScene(const std::string& name) {
    auto& state = State();
    auto it = state.builders.find(name);
    if (it == state.builders.end()) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    SceneLoader::Builder builder = it->second;  // a builder may register scenes; keep our own copy
    World& world = World::Instance();
    struct Loading {
        bool& flag;
        explicit Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
    } loading(state.loading);
    world.ReplaceActiveScene(name);
    {
        World::Batch batch;
        builder(world.ActiveScene());
    }
    state.loaded.Invoke(world.ActiveScene());
    return true;
}

/// True when a load now would free objects under running code: a frame, a load or handlers are on
/// the stack.
bool MustDefer() { return Frame::IsRunning() || State().loading || World::Instance().IsDispatching(); }

/// Runs the load that was asked for, if any; the loads that asks for wait for the next call.
void RunPending() {
    auto& state = State();
    if (!state.pending) return;
    std::string name = std::move(*state.pending);
    state.pending.reset();
    BuildScene(name);
}
}  // namespace
void SceneLoader::Register(const std::string& name, Builder builder) { State().builders[name] = std::move(builder); }

bool SceneLoader::Has(const std::string& name) { return State().builders.count(name) != 0; }

std::vector<std::string> SceneLoader::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : State().builders) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneLoader::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    State().pending = name;
    return true;
}

bool SceneLoader::LoadSceneNow(const std::string& name) {
    if (MustDefer()) {
        // Destroying the scene under a running handler or loader would delete the caller: the load
        // waits until they are done (the end of the running load, or of the frame).
        if (!Has(name)) {
            Log::Error("Scene '" + name + "' is not registered");
            return false;
        }
        Log::Warning("LoadSceneNow('" + name + "') while a frame, a load or handlers run is done once they finish");
        State().pending = name;
        return true;
    }
    const bool built = BuildScene(name);
    // Loads asked for by the new scene's handlers run now, still outside any frame.
    for (int chained = 0; State().pending && !MustDefer(); ++chained) {
        if (chained == kMaxChainedLoads) {
            Log::Error("Scenes keep asking for loads while they load; '" + *State().pending + "' waits for the end of the next frame");
            break;
        }
        RunPending();
    }
    return built;
}

bool SceneLoader::ReloadActiveScene() { return LoadScene(ActiveScene().Name()); }

Scene& SceneLoader::ActiveScene() { return World::Instance().ActiveScene(); }

void SceneLoader::KeepAlive(SceneObject& object) { World::Instance().KeepAlive(object); }

void SceneLoader::ProcessPendingLoad() {
    // One load per frame: a load that the built scene's handlers ask for waits for the next frame's end.
    if (State().loading) return;
    RunPending();
}

bool SceneLoader::HasPendingLoad() { return State().pending.has_value(); }

void SceneLoader::Clear() {
    State().builders.clear();
    State().pending.reset();
}

Event<Scene&>& SceneLoader::SceneLoaded() { return State().loaded; }

}  // namespace Engine
