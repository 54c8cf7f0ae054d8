#pragma once
// Scenes built by name from registered builders. A load asked for during a frame happens at the end
// of that frame: the active scene's objects are destroyed (their handlers run), then the new scene is
// built in one instantiation batch. Objects kept alive stay.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace Engine {

class SceneObject;

class SceneLoader {
public:
    /// Fills a freshly created, empty scene.
    using Builder = std::function<void(Scene& scene)>;

    /// Registers the builder of scene `name` (replaces an earlier one).
    static void Register(const std::string& name, Builder builder);
    /// True when a builder is registered under `name`.
    static bool Has(const std::string& name);
    /// The names of every registered scene, sorted.
    static std::vector<std::string> Names();
    /// Asks for scene `name` to replace the active one at the end of the frame; false (and an error
    /// logged) when no such scene is registered.
    static bool LoadScene(const std::string& name);
    /// Replaces the active scene now (start-up and tests). Asked for while a frame, another load or
    /// lifecycle handlers run, it is deferred instead (logged): to the end of the running load, else to
    /// the end of the frame (the running one, or the next). Loads asked for by the new scene's own creation
    /// handlers outside a frame run right after it, before this returns.
    static bool LoadSceneNow(const std::string& name);
    /// Asks for the active scene to be built again from its builder at the end of the frame.
    static bool ReloadActiveScene();
    /// The active scene.
    static Scene& ActiveScene();
    /// Keeps the object (its hierarchy root) alive across scene loads.
    static void KeepAlive(SceneObject& object);
    /// Performs a load asked for this frame; called by the frame loop.
    static void ProcessPendingLoad();
    /// True while a load waits for the end of the frame.
    static bool HasPendingLoad();
    /// Forgets builders and any pending load (tests).
    static void Clear();
    /// Raised after a scene was built, with the new active scene.
    static Event<Scene&>& SceneLoaded();
};

}  // namespace Engine
