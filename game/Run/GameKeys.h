#pragma once
// The game's own key in a window: M mutes and unmutes the sound (remembered for the next start). Read
// each frame after the platform's keys (fullscreen, pause), which run right after the input system.
namespace Orbelle::Dustwain::Run {

/// Adds the key system to the frame; returns its id for RemoveGameKeys.
int InstallGameKeys();
/// Removes the key system.
void RemoveGameKeys(int id);

}  // namespace Orbelle::Dustwain::Run
