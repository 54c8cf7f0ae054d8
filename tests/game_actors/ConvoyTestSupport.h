/*
 * Builds the settings and the scene that convoy tests run on. A test first registers patched
 * settings, since the convoy takes values such as its health from them as it is built, and then
 * asks for a convoy. That call creates the finish line, the root, a container holding one wagon
 * per entry of the column and an enemy detector, and links them through the components' public
 * fields. The wagon builder works on an object that already exists, so templates registered by a
 * test can use it too.
 */
#pragma once
// A convoy built for a test: a column of wagons of given kinds and lengths, each with a box collider
// on the Entities layer, a mesh flasher and a dust effect, and a finish line.
#include "ActorsTestSupport.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"

namespace ActorsTests {

namespace Convoy = Orbelle::Dustwain::Gameplay::Entities::Convoy;

struct WagonShape {
    Convoy::WagonType type = Convoy::WagonType::Dustwain;
    float size = 3.0f;
};

class ConvoyTest : public ActorsTest {
protected:
    /// Settings with these convoy numbers (the rest as shipped).
    const Settings::GameSettings& UseConvoySettings(float timeToMove, float acceleration, float maxSpeed, std::int32_t health = 100,
                                                    std::int64_t coinsReward = 100, std::int64_t goodsReward = 20) {
        Engine::Json document = ShippedSettings();
        auto& convoy = document["convoySettingsData"];
        convoy["timeToMove"] = timeToMove;
        convoy["acceleration"] = acceleration;
        convoy["maxSpeed"] = maxSpeed;
        convoy["health"] = health;
        convoy["coinsReward"] = coinsReward;
        convoy["goodsWagonCoinsReward"] = goodsReward;
        auto& skills = document["skillSettings"];
        // Fixed here so that expected speeds don't depend on the shipped numbers: a top speed of 3
        // becomes 1.5 with the slowdown and 6 with the acceleration.
        skills["slowdownSkillSettingsData"]["convoyMaxSpeedMultiplier"] = 0.5;
        skills["accelerateSkillSettingsData"]["convoyMaxSpeedMultiplier"] = 2.0;
        return RegisterSettings(document);
    }
    /// Builds one wagon under `parent`.
    static Convoy::Wagon& MakeWagon(Engine::Transform& parent, const WagonShape& shape, int index) {
        return BuildWagon(*Engine::SceneObject::Create("Wagon" + std::to_string(index), &parent), shape);
    }
    /// Makes `object` a wagon.
    static Convoy::Wagon& BuildWagon(Engine::SceneObject& root, const WagonShape& shape) {
        Engine::SceneObject* object = &root;
        object->SetLayer(PhysicsLayers::Entities);
        auto* box = object->AddComponent<Engine::BoxCollider2D>();
        // The length runs along y, the way the convoy travels. Half the width, 0.7, goes into the
        // positions enemies aim for.
        box->SetSize({1.4f, shape.size});
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->AddQuad({0, 0}, {1.4f, shape.size}, Engine::Color::White());
        auto* renderer = object->AddComponent<Engine::MeshRenderer>(mesh);
        auto* flasher = object->AddComponent<Orbelle::Common::ColorFlasher::MeshColorFlasher>();
        flasher->meshRenderers.emplace_back(renderer);
        Engine::ParticleSettings dust;
        // A looping effect doesn't run out on its own, so whether it emits shows what the convoy
        // decided.
        dust.looping = true;
        auto* particles = Engine::SceneObject::Create("Dust", &object->GetTransform())->AddComponent<Engine::ParticleSystem>(dust);
        auto* wagon = object->AddComponent<Convoy::Wagon>();
        wagon->wagonType = shape.type;
        wagon->wagonSize = shape.size;
        wagon->wagonBoxCollider2D = box;
        wagon->meshRendererColorFlasher = flasher;
        wagon->dustParticleSystem = particles;
        return *wagon;
    }
    /// A convoy at `start` with `column`, a gap of `gap`, and the finish `finishY` units up.
    Convoy::ConvoyEntity& MakeConvoy(const std::vector<WagonShape>& column, float gap = 1.0f, float finishY = 100.0f,
                                     glm::vec2 start = {0, 0}) {
        // Lives until the return, so the convoy is assembled and linked inside a single batch.
        Engine::World::Batch batch;
        finish = Engine::SceneObject::Create("Finish");
        // Measured from the start: a start at y = -5 with finishY 20 puts the line at y = 15.
        finish->GetTransform().SetPosition({0, start.y + finishY, 0});
        Engine::SceneObject* root = Engine::SceneObject::Create("Convoy");
        root->GetTransform().SetPosition(glm::vec3(start, 0.0f));
        auto* health = root->AddComponent<HealthSystem::Health>();
        auto* convoy = root->AddComponent<Convoy::ConvoyEntity>();
        convoy->health = health;
        convoy->spaceBetweenWagons = gap;
        convoy->convoyWinPositionTransform = &finish->GetTransform();
        Engine::SceneObject* container = Engine::SceneObject::Create("Wagons", &root->GetTransform());
        convoy->wagonContainer = &container->GetTransform();
        // Column order is riding order: the first entry leads and the last is the tail.
        for (std::size_t i = 0; i < column.size(); ++i) convoy->wagons.emplace_back(&MakeWagon(container->GetTransform(), column[i], static_cast<int>(i)));
        Entities::EntityDetector& detector = MakeDetector(EntityType::Enemy, 1.0f, &root->GetTransform());
        convoy->entityDetector = &detector;
        return *convoy;
    }
    // Replaced by each MakeConvoy, so a test that builds several convoys has to destroy the old
    // line before the next call.
    Engine::SceneObject* finish = nullptr;
};

}  // namespace ActorsTests
