#pragma once
// The "InterfaceSandbox" sample scene: the game's interface on its own, so that a person can look at it.
// It shows the HUD (coins counting up, the level badge, the level-state banner cycling through its
// panels, off-screen indicators for riders circling outside the view and a convoy below it) and steps
// through the level-up popup with its perk cards, the win popup, the lose popup and the pause panel:
// every 3 seconds of real time, or at once with Space (or the right arrow). The popups' restart buttons
// are the real ones: they reset or reload the scene as in a run.
namespace Orbelle::Dustwain::Samples {

/// The scene's name, as given to `--level`.
inline constexpr const char* InterfaceSandboxSceneName = "InterfaceSandbox";

/// Registers the "InterfaceSandbox" scene with the scene loader (after RegisterGameInterface).
void RegisterInterfaceSandbox();

}  // namespace Orbelle::Dustwain::Samples
