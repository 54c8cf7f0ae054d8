#pragma once
// A small scene shown until the level exists: a road with a wagon (skeletal animation, dust, a mesh
// flash), riders (animation controllers, sprite flashes, a trail), rising damage numbers and hit
// bursts, and a rider the keyboard moves (a click or touch sets off a burst there), so that a window
// and a screenshot show every kind of drawing the engine does.

namespace Dustwain::App {

/// Name of the demo scene.
inline constexpr const char* DemoSceneName = "Demo";
/// Registers the demo scene with the scene loader.
void RegisterDemoScene();

}  // namespace Dustwain::App
