#pragma once
// The platform's own keys on a desktop, read each frame right after the input system applied its
// events: F11 toggles fullscreen (remembered for the next start), Escape or a gamepad's Start asks for
// a pause (it quits until a pause handler takes the request; see engine/platform/PauseRequest.h).
namespace Engine::Desktop {

/// Adds the key system to the frame; returns its id for RemoveDesktopKeys.
int InstallDesktopKeys();
/// Removes the key system.
void RemoveDesktopKeys(int id);

}  // namespace Engine::Desktop
