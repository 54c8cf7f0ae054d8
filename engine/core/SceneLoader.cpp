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
    Event<Scene&> loaded;
};
LoaderState& State() {
    static auto* state = new LoaderState();
    return *state;
}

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
    world.ReplaceActiveScene(name);
    {
        World::Batch batch;
        builder(world.ActiveScene());
    }
    state.loaded.Invoke(world.ActiveScene());
    return true;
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
    if (Frame::IsRunning()) {
        // Destroying the scene under a running handler would delete the caller; wait for the frame's end.
        Log::Warning("LoadSceneNow('" + name + "') during a frame is done at the end of the frame");
        return LoadScene(name);
    }
    return BuildScene(name);
}


bool SceneLoader::ReloadActiveScene() { return LoadScene(ActiveScene().Name()); }

Scene& SceneLoader::ActiveScene() { return World::Instance().ActiveScene(); }

void SceneLoader::KeepAlive(SceneObject& object) { World::Instance().KeepAlive(object); }

void SceneLoader::ProcessPendingLoad() {
    auto& state = State();
    if (!state.pending) return;
    std::string name = std::move(*state.pending);
    state.pending.reset();
    BuildScene(name);
}

bool SceneLoader::HasPendingLoad() { return State().pending.has_value(); }

void SceneLoader::Clear() {
    State().builders.clear();
    State().pending.reset();
}

Event<Scene&>& SceneLoader::SceneLoaded() { return State().loaded; }

}  // namespace Engine
