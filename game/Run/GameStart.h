#pragma once
// The program's start-up and shut-down in steps, so that a run started in-process (the soak test)
// goes through the same sequence as `dustwain` itself. The order RunProgram calls them in:
// 1. RegisterProgramContent: the game's content, templates, interface and scenes, the modules' settings.
// 2. ConnectModules: the consent module joins analytics; the analytics settings are checked.
// 3. (the device opens: a window or the headless surface; the sound settings are read)
// 4. StartGameServices: the global objects and services, the analytics module, the debug menu.
// 5. (the scene loads and the frames run)
// 6. ShutDownProgram: quitting notice, the world and its tasks, saved preferences, the device.
#include "app/CommandLine.h"

namespace Dustwain::App {

/// Registers every scene, template and interface style the program can show and reads the modules'
/// shipped settings (consent, debug menus). Needs the content root set; throws Engine::JsonError for
/// broken content.
void RegisterProgramContent();
/// Joins the consent module to analytics (registering its tracker) and reads the analytics module's
/// settings, so that a broken file stops the program before a window opens. Throws Engine::JsonError.
void ConnectModules();
/// Creates the global objects and the game's services (the analytics module starts with them) and,
/// unless `debugMenu` is Off, the debug menu (its panel open for Open). Needs the device open.
void StartGameServices(DebugMenuMode debugMenu);
/// Ends the run: the audio device, the quitting notice, the world and its tasks, saved preferences,
/// fonts, the device and the window's helpers.
void ShutDownProgram();

}  // namespace Dustwain::App
