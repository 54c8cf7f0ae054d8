#pragma once
// The game's start-up and shut-down, shared by every program (the desktop's, a browser's) and by the
// tests that play the game whole. In order:
// 1. RegisterContent: the game's settings, templates, interface and scenes, the modules' settings.
// 2. ConnectModules: the consent module joins analytics; the analytics settings are checked.
// 3. (the platform opens its device: a window or the headless surface, and sound)
// 4. StartServices: the global objects and services, the analytics module, the debug menu, and the
//    pause requests the level's pause panel takes.
// 5. LoadFirstScene: the scene the run plays.
// 6. (the frames run)
// Everything it starts goes down with the engine scope the program opened first (GameScope.h).
#include <string>

namespace Orbelle::Dustwain::Run {

/// What the debug menu shows: the floating debug button (On), none (Off), or the panel open from
/// the start (Open).
enum class DebugMenuMode { On, Off, Open };

class GameStart {
public:
    /// Registers every scene, template and interface style the game can show and reads the
    /// modules' shipped settings (consent, debug menus). Needs the content root set; throws
    /// Engine::JsonError for broken content.
    static void RegisterContent();
    /// Joins the consent module to analytics (registering its tracker) and reads the analytics
    /// module's settings, so that a broken file stops the program before a window opens. Throws
    /// Engine::JsonError.
    static void ConnectModules();
    /// Creates the global objects and the game's services (the analytics module starts with them),
    /// the debug menu unless `debugMenu` is Off (its panel open for Open), and lets the level's pause
    /// panel take pause requests while a level runs. Needs the device open.
    static void StartServices(DebugMenuMode debugMenu);
    /// Loads the scene `name` now, the run's first; false when no such scene is registered.
    static bool LoadFirstScene(const std::string& name);
};

}  // namespace Orbelle::Dustwain::Run
