#pragma once
// The "StressScene": the actors' sandbox under the heaviest load the game is tuned for, built from the
// game's own templates, for measuring frames and checking that steady play does not allocate:
//   - the sandbox (road, convoy with its carbine wagon, cowboy, joystick, skill buttons) plus the
//     game's full interface (HUD, off-screen indicators, popups);
//   - `enemies` riders (Bandit, Gunslinger and Outlaw in turn) placed around the convoy, all active:
//     they ride up and shoot it;
//   - a barrage that keeps `projectiles` cowboy projectiles in flight across the fight (from a ring
//     around the convoy, at the enemies), on top of what the riders and wagons fire. Its shots are
//     spread evenly over a projectile's lifetime (it fills up over the first lifetime), so about as
//     many start and end in every frame and one frame costs about what the next does;
//   - `trains` trains crossing the road near the convoy, each replaced by a new one after it left;
//   - pickups along the road up to `pickups` in all.
// Every entity is made too sturdy to die and the finish is moved out of reach, so the fight goes on
// at the same load for as long as it runs: no popup ever pauses it.
#include <cstddef>

namespace Engine {
class Scene;
}

namespace Orbelle::Dustwain::Samples {

/// The scene's name, as given to `--level`.
inline constexpr const char* StressSceneName = "StressScene";

/// How much the scene holds.
struct StressSceneSize {
    int enemies = 300;       ///< active riders
    int projectiles = 2000;  ///< projectiles the barrage keeps in flight
    int trains = 4;          ///< trains crossing at once
    int pickups = 60;        ///< pickups in the scene at the start
};

/// Builds the sandbox and the load of `size` in the active scene (after RegisterGameContent and
/// RegisterGameInterface).
void BuildStressScene(Engine::Scene& scene, const StressSceneSize& size);

/// Registers the "StressScene" scene of the default size with the scene loader.
void RegisterStressScene();

/// Projectiles the barrage of the loaded stress scene has in flight now (0 without one).
std::size_t StressBarrageProjectileCount();

}  // namespace Orbelle::Dustwain::Samples
