#pragma once
// The "ActorsSandbox" scene: the level actors at work before the level exists. The convoy waits, then
// rolls up a road towards a finish line; the cowboy rides beside it (keys: W A S D or the arrows;
// without keys he keeps to the convoy's right) and fires at the nearest bandit in range, shaking the
// camera; waves of enemies waiting beside the road ride in when the convoy passes their trigger, stop
// and fire at the convoy; hits push, flash, splinter or spark, and raise damage numbers; the fallen
// leave graves. The cowboy's driver and gun here are the sandbox's own simple stand-ins.
namespace Orbelle::Dustwain::Samples {

/// The scene's name, as given to `--level`.
inline constexpr const char* ActorsSandboxSceneName = "ActorsSandbox";

/// Registers the "ActorsSandbox" scene with the scene loader (after RegisterGameContent).
void RegisterActorsSandbox();

}  // namespace Orbelle::Dustwain::Samples
