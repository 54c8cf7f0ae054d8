#include "game/Samples/StressScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Common/Behaviours/LimitedLifetime.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Camera/LevelCamera.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Gameplay/UI/GameInterface.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Services/Settings/GameSettingsService.h"

namespace Orbelle::Dustwain::Samples {
namespace {

using Engine::SceneObject;
using Gameplay::Templates::ActorTemplateNames;

/// Health that no fight of a measured run can take away.
constexpr std::int32_t SturdyHealth = 1'000'000'000;
/// The barrage fires from this far around the convoy, at points this far around it.
constexpr float BarrageRadius = 10.0f;
// Half the side of the square of aim points. Its corners lie about 7.07 from the convoy, inside
// the firing circle of 10, so a shot's start and aim stay at least 2.9 apart.
constexpr float BarrageSpread = 5.0f;

/// Keeps the load of the stress scene going: the barrage topped up, the trains replaced after they
/// left, every entity sturdy. Runs each frame; after the first it only launches and instantiates what
/// the game itself would (pooled projectiles, trains) and reuses its lists.
class StressDirector : public Engine::Behaviour {
public:
    StressDirector(const StressSceneSize& size, const Engine::ObjectTemplate* projectileTemplate, const Engine::ObjectTemplate* trainTemplate)
        : m_size(size), m_projectileTemplate(projectileTemplate), m_trainTemplate(trainTemplate) {
        // Negative sizes are raised to zero first, since cast to size_t they would ask for an
        // enormous reservation. Reserving the full counts lets both lists refill later without
        // reallocating.
        m_projectiles.reserve(static_cast<std::size_t>(std::max(0, size.projectiles)));
        m_trains.reserve(static_cast<std::size_t>(std::max(0, size.trains)));
    }

    static inline StressDirector* current = nullptr;

    // Counts the references held, so a projectile that has ended since the last top-up is still
    // included.
    std::size_t ProjectileCount() const { return m_projectiles.size(); }

    void Awake() override {
        // Both services are looked up here and not again. Without a level Update does nothing;
        // without the settings just the barrage stays off.
        current = this;
        m_level = Common::ServiceLocator::Get<Gameplay::Level::LevelController>();
        if (auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>())
            m_shot = &service->GameSettings().CowboySettingsData().ProjectileSettingsData();
    }
    void OnDestroy() override {
        // Cleared only while it still points here, so a director that woke before this one was
        // destroyed stays registered.
        if (current == this) current = nullptr;
    }

    void Update() override {
        auto* level = m_level.Get();
        auto* convoy = level ? level->ConvoyEntity() : nullptr;
        if (!convoy) return;
        if (!m_sturdy) MakeEntitiesSturdy();
        const glm::vec2 centre(convoy->GetTransform().Position());
        ReplaceTrains(centre);
        TopUpBarrage(centre);
    }

private:
    /// Every entity in the scene keeps fighting: health far beyond what the run can take.
    void MakeEntitiesSturdy() {
        m_sturdy = true;
        std::vector<Gameplay::Entities::Entity*> entities;
        Engine::Scene& scene = Engine::World::Instance().ActiveScene();
        // Takes in inactive objects too, and counts on each call adding to the list rather than
        // clearing it. This runs once, so entities that appear later keep the health they come
        // with.
        for (int i = 0; i < scene.RootCount(); ++i) scene.GetRoot(i).GetComponentsInChildren<Gameplay::Entities::Entity>(entities, true);
        for (auto* entity : entities)
            if (auto* health = entity->Health()) health->Initialize(SturdyHealth);
    }

    void ReplaceTrains(glm::vec2 centre) {
        if (!m_trainTemplate) return;
        // Drops trains that are gone as well as those switched off, which are destroyed here
        // first; the loop below then fills the free places.
        std::erase_if(m_trains, [](const Engine::Ref<SceneObject>& train) {
            SceneObject* object = train.Get();
            if (object && !object->ActiveInHierarchy()) Engine::Destroy(object);  // it left the road
            return !object || !object->ActiveInHierarchy();
        });
        while (static_cast<int>(m_trains.size()) < m_size.trains) {
            // Crossing lines spread around the convoy, so one always runs through the fight.
            const float y = centre.y + (static_cast<float>(m_nextTrain++ % 4) - 1.5f) * 3.5f;
            SceneObject* placed = nullptr;
            {
                Engine::World::Batch batch;
                placed = &Engine::Instantiate(*m_trainTemplate);
                placed->GetTransform().SetPosition({-14.0f, y, 0.0f});
            }
            m_trains.emplace_back(placed);
        }
    }

    void TopUpBarrage(glm::vec2 centre) {
        if (!m_projectileTemplate || !m_shot) return;
        // A barrage shot is over once its projectile went back to the pool, even if another shooter has
        // taken it out again since.
        std::erase_if(m_projectiles, [](const BarrageShot& shot) {
            const auto* projectile = shot.projectile.Get();
            return !projectile || projectile->isInPool || projectile->Launches() != shot.launch;
        });
        auto* source = m_level->CowboyEntity();
        // Spread over a lifetime: all at once, the whole barrage would start, and end, in one frame
        // of every lifetime. Until a first shot tells the lifetime, one shot a frame.
        int launches = 1;
        if (m_lifeTime > 0.0f)
            launches = static_cast<int>(std::ceil(static_cast<float>(m_size.projectiles) * Engine::Time::DeltaTime() / m_lifeTime));
        while (static_cast<int>(m_projectiles.size()) < m_size.projectiles && launches-- > 0) {
            const float turn = Engine::Random::Range(0.0f, 6.2831853f);
            const glm::vec2 from = centre + BarrageRadius * glm::vec2(std::cos(turn), std::sin(turn));
            const glm::vec2 at = centre + glm::vec2(Engine::Random::Range(-BarrageSpread, BarrageSpread),
                                                    Engine::Random::Range(-BarrageSpread, BarrageSpread));
            const glm::vec2 d = at - from;
            const float length = std::max(glm::length(d), 0.001f);
            auto* projectile = Gameplay::Projectiles::Projectile::Launch(*m_projectileTemplate, {from, 0.0f});
            if (!projectile) {
                Engine::Log::Error("StressScene: the projectile template has no Projectile; the barrage stops");
                m_projectileTemplate = nullptr;
                return;
            }
            projectile->Initialize(d / length * m_shot->Speed(), m_shot->Damage(), m_shot->KnockbackSettings(),
                                   Gameplay::Entities::EntityType::Enemy, source);
            m_projectiles.push_back(BarrageShot{projectile, projectile->Launches()});
            if (auto* lifetime = projectile->limitedLifetime.Get()) m_lifeTime = lifetime->lifeTime;
        }
    }

    /// One flight of a pooled projectile.
    struct BarrageShot {
        Engine::Ref<Gameplay::Projectiles::Projectile> projectile;
        std::uint32_t launch = 0;
    };

    StressSceneSize m_size;
    const Engine::ObjectTemplate* m_projectileTemplate;
    const Engine::ObjectTemplate* m_trainTemplate;
    const Services::Settings::ProjectileSettingsData* m_shot = nullptr;
    Engine::Ref<Gameplay::Level::LevelController> m_level;
    std::vector<BarrageShot> m_projectiles;
    float m_lifeTime = 0.0f;  // a barrage projectile's, read from the first one launched
    std::vector<Engine::Ref<SceneObject>> m_trains;
    int m_nextTrain = 0;
    bool m_sturdy = false;
};

/// The first component of type T under the scene's roots, or null.
template <typename T>
T* FindInScene(Engine::Scene& scene) {
    // Goes through the roots in order and includes inactive objects, so an actor that is switched
    // off is found too.
    for (int i = 0; i < scene.RootCount(); ++i)
        if (T* found = scene.GetRoot(i).GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

int CountPickups(Engine::Scene& scene) {
    std::vector<Gameplay::Pickups::Pickup*> pickups;
    for (int i = 0; i < scene.RootCount(); ++i) scene.GetRoot(i).GetComponentsInChildren<Gameplay::Pickups::Pickup>(pickups, true);
    return static_cast<int>(pickups.size());
}

void BuildDefaultStressScene(Engine::Scene& scene) { BuildStressScene(scene, StressSceneSize{}); }

}  // namespace

void BuildStressScene(Engine::Scene& scene, const StressSceneSize& size) {
    BuildActorsSandbox(scene);
    // The scene's components wake once it is built: look its actors up in the scene itself.
    auto* level = FindInScene<Gameplay::Level::LevelController>(scene);
    auto* convoy = FindInScene<Gameplay::Entities::Convoy::ConvoyEntity>(scene);
    if (!level || !convoy) {
        Engine::Log::Error("StressScene: the sandbox has no convoy; nothing to load it with");
        return;
    }

    // The sandbox's waiting riders would wake later with their own health and fall: only the load's
    // riders take part.
    std::vector<Gameplay::Entities::Enemies::EnemyEntity*> waiting;
    for (int i = 0; i < scene.RootCount(); ++i) scene.GetRoot(i).GetComponentsInChildren(waiting, true);
    // Has to come before the load's riders are spawned below, since the search would collect those
    // as well.
    for (auto* rider : waiting) Engine::Destroy(&rider->GetSceneObject());

    // The finish out of reach: the run never ends while it is measured.
    SceneObject* farFinish = SceneObject::Create("UnreachableFinish");
    farFinish->GetTransform().SetPosition({0.0f, 1.0e6f, 0.0f});
    convoy->convoyWinPositionTransform = &farFinish->GetTransform();

    Gameplay::UI::GameInterface interface = Gameplay::UI::BuildGameInterface();
    if (auto* camera = FindInScene<Gameplay::Camera::LevelCamera>(scene)) interface.offscreenIndicatorController->SetCameraRig(&camera->GetTransform());
    interface.levelStateDisplay->Bind(*level, level->EnemyCount(), level->IsHazardActive());
    interface.levelUpPopup->SetHasCarbineWagon([] { return true; });

    const glm::vec2 centre(convoy->GetTransform().Position());
    const char* riders[] = {ActorTemplateNames::Bandit, ActorTemplateNames::Gunslinger, ActorTemplateNames::Outlaw};
    for (int i = 0; i < size.enemies; ++i) {
        // The three kinds take turns. A template that is not found is skipped, which leaves the
        // scene with fewer riders than asked for.
        const Engine::ObjectTemplate* rider = Engine::ObjectTemplates::Find(riders[i % 3]);
        if (!rider) continue;
        const float turn = Engine::Random::Range(0.0f, 6.2831853f), distance = Engine::Random::Range(6.0f, 14.0f);
        Engine::Instantiate(*rider).GetTransform().SetPosition({centre + distance * glm::vec2(std::cos(turn), std::sin(turn)), 0.0f});
    }

    // The sandbox's own pickups count towards the total: with 5 present and 20 wanted, i runs from
    // 5 to 19 and adds 15. Odd ones go to the right and even ones to the left, 1.5 further up the
    // road each time, and every third is a repair pickup.
    for (int i = CountPickups(scene); i < size.pickups; ++i) {
        const char* name = i % 3 == 2 ? ActorTemplateNames::RepairPickup : ActorTemplateNames::CoinsPickup;
        if (const Engine::ObjectTemplate* pickup = Engine::ObjectTemplates::Find(name))
            Engine::Instantiate(*pickup).GetTransform().SetPosition({(i % 2 ? 1.0f : -1.0f) * Engine::Random::Range(0.8f, 2.6f),
                                                                    centre.y + 2.0f + static_cast<float>(i) * 1.5f, 0.0f});
    }

    // Either template may be null here; the director then skips the barrage or the trains and
    // keeps the other going.
    SceneObject::Create("StressDirector")
        ->AddComponent<StressDirector>(size, Engine::ObjectTemplates::Find(ActorTemplateNames::CowboyProjectile),
                                       Engine::ObjectTemplates::Find(ActorTemplateNames::Train));
}

void RegisterStressScene() { Engine::SceneLoader::Register(StressSceneName, BuildDefaultStressScene); }

std::size_t StressBarrageProjectileCount() { return StressDirector::current ? StressDirector::current->ProjectileCount() : 0; }

}  // namespace Orbelle::Dustwain::Samples
