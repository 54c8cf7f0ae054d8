#pragma once
// A small scene of moving objects, shown until the level exists.

namespace Dustwain::App {

/// Name of the demo scene.
inline constexpr const char* DemoSceneName = "Demo";
/// Registers the demo scene with the scene loader.
void RegisterDemoScene();

}  // namespace Dustwain::App
