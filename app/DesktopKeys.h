#pragma once
// The program's own keys on a desktop, read each frame right after the input system applied its
// events: F11 toggles fullscreen, Escape asks for a pause (it quits until the level's pause panel
// takes the request; see PauseRequest.h).
namespace Dustwain::App {

/// Adds the key system to the frame; returns its id for RemoveDesktopKeys.
int InstallDesktopKeys();
/// Removes the key system.
void RemoveDesktopKeys(int id);

}  // namespace Dustwain::App
