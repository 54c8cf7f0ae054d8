#pragma once
// The scenery every road scene draws: the dirt road with its verges, wheel ruts and scrub, and the
// chequered finish banner. Shared by the level and the sandboxes.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace Engine {
class SceneObject;
class Sprite;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::Level {

class RoadScenery {
public:
    /// Half the road's width, world units.
    static constexpr float RoadHalfWidth = 3.2f;

    /// A scene root named `name` at `at`, drawing `sprite` in sorting layer `layer` at `order`.
    static Engine::SceneObject* MakeSprite(const std::string& name, const std::shared_ptr<Engine::Sprite>& sprite, glm::vec3 at,
                                           const char* layer, int order);
    /// The road from 30 units below the start to 30 past `finishY`; ruts and scrub from `decorationMargin`
    /// below the start to as far past the finish, the scrub up to `scrubReach` beyond the verges (placed
    /// with the engine's random source, so a seeded run repeats).
    static void BuildRoad(float finishY, float decorationMargin, float scrubReach);
    /// The chequered finish banner across the road at `y`, with its label.
    static Engine::SceneObject* BuildFinish(float y);
};

}  // namespace Orbelle::Dustwain::Gameplay::Level
