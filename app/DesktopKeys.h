#pragma once
// The program's own keys on a desktop, read each frame right after the input system applied its
// events: F11 toggles fullscreen (remembered for the next start), Escape or a gamepad's Start asks for
// a pause (it quits until the level's pause panel takes the request; see PauseRequest.h), M mutes and
// unmutes the sound (remembered too).
namespace Dustwain::App {

/// Adds the key system to the frame; returns its id for RemoveDesktopKeys.
int InstallDesktopKeys();
/// Removes the key system.
void RemoveDesktopKeys(int id);

}  // namespace Dustwain::App
