#pragma once
// The "ActorsSandbox" scene: the level actors at work before the level exists. The convoy waits, then
// rolls up a road towards a finish line; the player rides the cowboy (keys: W A S D or the arrows; or
// press and drag in the lower half of the screen for the joystick; left alone for two seconds he rides
// by himself beside the convoy; keys 1 to 4 change his outfit, H his horse) and he fires at the nearest enemy in range, shaking the camera; waves
// of enemies waiting beside the road ride in when the convoy passes their trigger, stop and fire at
// the convoy; the carbine wagon fires back; hits push, flash, splinter or spark, and raise damage
// numbers; the fallen leave graves; coin bags and repair kits lie along the road for the cowboy to
// carry to a wagon; a train crosses the road ahead of the convoy; three buttons on the right fire the
// frenzy, slowdown and accelerate skills and show their cooldowns.
namespace Engine {
class Scene;
}

namespace Orbelle::Dustwain::Samples {

/// The scene's name, as given to `--level`.
inline constexpr const char* ActorsSandboxSceneName = "ActorsSandbox";

/// Builds the sandbox in the active scene (the scene loader's builder; other scenes start from it).
void BuildActorsSandbox(Engine::Scene& scene);

/// Registers the "ActorsSandbox" scene with the scene loader (after RegisterGameContent).
void RegisterActorsSandbox();

}  // namespace Orbelle::Dustwain::Samples
