#include "game/Samples/ActorsSandbox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/Common/ColorFlasher/SpriteColorFlasher.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "game/Gameplay/Camera/CameraShakeEvent.h"
#include "game/Gameplay/Camera/LevelCamera.h"
#include "game/Gameplay/Constants/PhysicsLayers.h"
#include "game/Gameplay/Constants/SortingLayers.h"
#include "game/Gameplay/DamageNumbers/DamageNumberController.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/EntityDetector.h"
#include "game/Gameplay/Entities/EntityVisuals.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Skills/SkillController.h"
#include "game/Gameplay/Templates/ActorArt.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Samples {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Sprite;
using Gameplay::Constants::PhysicsLayers;
using Gameplay::Entities::Entity;
using Gameplay::Entities::EntityType;
using Gameplay::Templates::ActorArt;
using Gameplay::Templates::ActorPalette;
namespace Names = Gameplay::Templates;

constexpr float RoadHalfWidth = 3.2f;
constexpr float FinishY = 150.0f;
constexpr float ViewHalfHeight = 8.0f;

Gameplay::Entities::Convoy::ConvoyEntity* Convoy() {
    auto* level = Common::ServiceLocator::Get<Gameplay::Level::LevelController>();
    return level ? level->ConvoyEntity() : nullptr;
}

/// A bandit of the sandbox: an enemy entity that the drivers below move.
class SandboxBandit : public Entity {
public:
    Gameplay::Entities::EntityType EntityType() const override { return Gameplay::Entities::EntityType::Enemy; }
    void ProcessDeath() override {
        Entity::ProcessDeath();
        if (auto* movement = EntityMovement()) movement->ResetVelocities();
        if (auto* collider = GetComponent<Engine::CircleCollider2D>()) collider->SetEnabled(false);
        if (auto* level = Common::ServiceLocator::Get<Gameplay::Level::LevelController>()) level->DecreaseEnemyCount();
    }
};

/// Steers an entity towards a point at its speed, slowing down on arrival.
glm::vec2 Steer(glm::vec2 from, glm::vec2 to, float speed) {
    const glm::vec2 d = to - from;
    const float distance = glm::length(d);
    if (distance < 0.05f) return glm::vec2(0.0f);
    return d / distance * std::min(speed, distance * 4.0f);
}

/// The living bandits of the sandbox, kept by their spawner.
class BanditRoster {
public:
    /// The nearest living bandit to `point`, or null.
    SandboxBandit* Nearest(glm::vec2 point) const {
        SandboxBandit* best = nullptr;
        float bestDistance = 0.0f;
        for (const auto& handle : bandits) {
            SandboxBandit* bandit = handle.Get();
            if (!bandit || bandit->IsDead()) continue;
            const float d = glm::length(glm::vec2(bandit->GetTransform().Position()) - point);
            if (!best || d < bestDistance) best = bandit, bestDistance = d;
        }
        return best;
    }
    std::vector<Engine::Ref<SandboxBandit>> bandits;
};

/// The cowboy's stand-in driver: keys when pressed; else he rides between the nearest bandit and the
/// convoy, in range of the bandit, or beside the convoy when there is none.
class SandboxCowboyDriver : public Engine::Behaviour {
public:
    float speed = 6.0f;
    float range = 4.0f;
    const BanditRoster* roster = nullptr;
    void Update() override {
        auto* movement = GetComponent<Gameplay::Entities::EntityMovement>();
        if (!movement) return;
        using Engine::Input;
        using Engine::Key;
        glm::vec2 keys(0.0f);
        if (Input::GetKey(Key::A) || Input::GetKey(Key::LeftArrow)) keys.x -= 1.0f;
        if (Input::GetKey(Key::D) || Input::GetKey(Key::RightArrow)) keys.x += 1.0f;
        if (Input::GetKey(Key::S) || Input::GetKey(Key::DownArrow)) keys.y -= 1.0f;
        if (Input::GetKey(Key::W) || Input::GetKey(Key::UpArrow)) keys.y += 1.0f;
        if (keys != glm::vec2(0.0f)) {
            m_manual = 2.0f;
            movement->SetVelocity(glm::normalize(keys) * speed);
            return;
        }
        m_manual -= Engine::Time::DeltaTime();
        auto* convoy = Convoy();
        if (m_manual > 0.0f || !convoy) {
            movement->SetVelocity(glm::vec2(0.0f));
            return;
        }
        const glm::vec3 c = convoy->GetTransform().Position();
        const glm::vec3 at = GetTransform().Position();
        const float weave = std::sin(static_cast<float>(Engine::Time::TimeSinceStart()) * 0.7f) * 0.8f;
        glm::vec2 target(c.x + 2.0f + weave * 0.3f, c.y - 1.2f + weave);
        if (SandboxBandit* bandit = roster ? roster->Nearest({at.x, at.y}) : nullptr) {
            const glm::vec3 b = bandit->GetTransform().Position();
            const float towardConvoy = b.x < c.x ? 1.0f : -1.0f;
            target = {b.x + towardConvoy * range * 0.6f, b.y - 1.0f + weave * 0.5f};
            // Stays off the column, on the bandit's side of it.
            const float side = -towardConvoy;
            if ((target.x - c.x) * side < 1.7f) target.x = c.x + side * 1.7f;
        }
        movement->SetVelocity(Steer({at.x, at.y}, target, speed) + glm::vec2(0.0f, convoy->CurrentSpeed()));
    }

private:
    float m_manual = 0.0f;
};

/// A bandit's stand-in driver: rides towards the convoy's enemy target point.
class SandboxBanditDriver : public Engine::Behaviour {
public:
    float speed = 4.0f;
    float lag = 0.0f;  // how far behind the target point it keeps
    void Update() override {
        auto* bandit = GetComponent<SandboxBandit>();
        auto* movement = GetComponent<Gameplay::Entities::EntityMovement>();
        auto* convoy = Convoy();
        if (!bandit || !movement || !convoy || bandit->IsDead()) return;
        const glm::vec3 at = GetTransform().Position();
        glm::vec2 target = convoy->GetEnemyTargetPosition({at.x, at.y});
        target.y -= lag;
        // Keeps pace with the convoy, then closes the remaining gap.
        movement->SetVelocity(Steer({at.x, at.y}, target, speed) + glm::vec2(0.0f, convoy->CurrentSpeed()));
    }
};

/// Fires at targets on an interval: the cowboy at the nearest bandit his detector holds, a bandit at
/// the convoy's nearest point.
class SandboxGunner : public Engine::Behaviour {
public:
    Engine::Ref<Entity> owner;
    Engine::Ref<Gameplay::Entities::EntityDetector> detector;  // null: shoot at the convoy
    Engine::Ref<Gameplay::Entities::EntityVisuals> visuals;
    const Services::Settings::ProjectileSettingsData* projectile = nullptr;
    const Services::Settings::CameraShakeSettings* shake = nullptr;
    EntityType targets = EntityType::Enemy;
    float interval = 1.0f;
    float range = 6.0f;
    void Start() override {
        m_timer = Engine::Random::Range(0.2f, interval);
        if (projectile) m_template = projectile->ProjectileTemplate();
        if (!m_template) Engine::Log::Error("ActorsSandbox: no projectile template for '" + Name() + "'");
    }
    void Update() override {
        Entity* self = owner.Get();
        if (!self || self->IsDead() || !m_template) return;
        m_timer -= Engine::Time::DeltaTime();
        if (m_timer > 0.0f) return;
        glm::vec2 aim;
        if (!Aim(aim)) return;
        m_timer = interval;
        const glm::vec3 from = GetTransform().Position();
        const glm::vec2 d = aim - glm::vec2(from);
        if (glm::length(d) < 0.01f || glm::length(d) > range) return;
        SceneObject& shot = Engine::Instantiate(*m_template);
        shot.GetTransform().SetPosition({from.x, from.y, 0.0f});
        if (auto* p = shot.GetComponent<Gameplay::Projectiles::Projectile>())
            p->Initialize(glm::normalize(d) * projectile->Speed(), projectile->Damage(), projectile->KnockbackSettings(), targets, self);
        if (auto* v = visuals.Get()) v->SetTrigger(Engine::Animator::StringToHash("Shoot"));
        if (shake) Relaywork::EventManager::Instance().Raise(Gameplay::Camera::CameraShakeEvent(*shake));
    }

private:
    bool Aim(glm::vec2& aim) const {
        if (auto* d = detector.Get()) {
            Entity* target = nullptr;
            if (!d->TryGetClosestEntity(target)) return false;
            aim = glm::vec2(target->GetTransform().Position());
            return true;
        }
        auto* convoy = Convoy();
        if (!convoy || convoy->wagons.empty() || !convoy->wagons.front()) return false;
        const glm::vec3 from = GetTransform().Position();
        aim = convoy->wagons.front()->WagonBoxCollider2D()->ClosestPoint({from.x, from.y});
        return true;
    }
    float m_timer = 1.0f;
    Engine::ObjectTemplate* m_template = nullptr;
};

/// Builds a rider (horse, body, hat, gun) with an animator, a flasher and visuals under `root`.
Gameplay::Entities::EntityVisuals* DressRider(SceneObject& root, Entity& entity, const ActorArt::RiderParts& parts) {
    SceneObject* art = SceneObject::Create("Art", &root.GetTransform());
    auto add = [](const char* name, const std::shared_ptr<Sprite>& sprite, Engine::Transform* parent, glm::vec3 at, int order) {
        SceneObject* object = SceneObject::Create(name, parent);
        object->GetTransform().SetLocalPosition(at);
        auto* r = object->AddComponent<Engine::SpriteRenderer>(sprite);
        r->SetSortingOrder(order);
        return object;
    };
    add("Horse", parts.horse, &art->GetTransform(), {0, 0, 0}, 20);
    SceneObject* body = add("Body", parts.body, &art->GetTransform(), {0, -0.05f, 0}, 21);
    add("Hat", parts.hat, &body->GetTransform(), {0, 0.02f, 0}, 23);
    add("Gun", parts.gun, &body->GetTransform(), {0.3f, 0.25f, 0}, 22);
    auto* animator = art->AddComponent<Engine::Animator>(ActorArt::RiderController());
    auto* flasher = art->AddComponent<Common::ColorFlasher::SpriteColorFlasher>();
    std::vector<Engine::SpriteRenderer*> renderers;
    art->GetComponentsInChildren<Engine::SpriteRenderer>(renderers, true);
    for (auto* r : renderers) flasher->spriteRenderers.emplace_back(r);
    auto* visuals = art->AddComponent<Gameplay::Entities::EntityVisuals>();
    visuals->visualsTransform = &art->GetTransform();
    visuals->animator = animator;
    visuals->entityMovement = entity.EntityMovement();
    visuals->health = entity.Health();
    visuals->spriteColorFlasher = flasher;
    return visuals;
}

/// Body, collider, health and movement of a rider on the Entities layer.
template <typename TEntity>
TEntity& MakeRiderEntity(SceneObject& root, std::int32_t health, const Color& numberColor) {
    root.SetLayer(PhysicsLayers::Entities);
    auto* body = root.AddComponent<Engine::Body2D>();
    body->SetBodyType(Engine::BodyType2D::Kinematic);
    root.AddComponent<Engine::CircleCollider2D>()->SetRadius(0.45f);
    auto* h = root.AddComponent<Gameplay::HealthSystem::Health>();
    h->Initialize(health);
    h->damageNumberColor = numberColor;
    h->damageNumberVerticalOffset = 0.9f;
    auto* movement = root.AddComponent<Gameplay::Entities::EntityMovement>();
    movement->entityRigidbody2D = body;
    auto* entity = root.AddComponent<TEntity>();
    entity->health = h;
    entity->entityMovement = movement;
    return *entity;
}

Gameplay::Entities::EntityDetector& AddDetector(SceneObject& owner, EntityType targets, float radius) {
    SceneObject* object = SceneObject::Create("Detector", &owner.GetTransform());
    object->SetLayer(PhysicsLayers::Detectors);
    auto* circle = object->AddComponent<Engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    auto* detector = object->AddComponent<Gameplay::Entities::EntityDetector>();
    detector->detectorCircleCollider2D = circle;
    detector->targetEntityType = targets;
    detector->SetRadius(radius);
    return *detector;
}

const Services::Settings::EnemySettingsData* BanditSettings(const Services::Settings::GameSettings& settings) {
    const auto& all = settings.EnemySettings().EnemySettingsDataCollection();
    return all.empty() ? nullptr : &all.front();
}

/// Keeps a few bandits riding at the convoy; the fallen are cleared and replaced.
class SandboxBanditSpawner : public Engine::Behaviour {
public:
    int count = 3;
    BanditRoster roster;
    void Update() override {
        m_timer -= Engine::Time::DeltaTime();
        for (std::size_t i = 0; i < m_bandits.size(); ++i) {
            Slot& slot = m_bandits[i];
            if (auto* bandit = slot.bandit.Get(); bandit && bandit->IsDead()) {
                slot.cleared -= Engine::Time::DeltaTime();
                if (slot.cleared <= 0.0f) {
                    Engine::Destroy(&bandit->GetSceneObject());
                    slot.bandit.Reset();
                }
            }
            roster.bandits[i] = slot.bandit;
        }
        if (m_timer > 0.0f) return;
        m_timer = 1.5f;
        for (auto& slot : m_bandits)
            if (!slot.bandit) {
                Spawn(slot);
                return;
            }
        if (static_cast<int>(m_bandits.size()) < count) {
            roster.bandits.emplace_back();
            Spawn(m_bandits.emplace_back());
            roster.bandits.back() = m_bandits.back().bandit;
        }
    }

private:
    struct Slot {
        Engine::Ref<SandboxBandit> bandit;
        float cleared = 2.0f;
    };
    void Spawn(Slot& slot) {
        auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>();
        auto* convoy = Convoy();
        if (!service || !convoy) return;
        const auto* settings = BanditSettings(service->GameSettings());
        if (!settings) return;
        const glm::vec3 c = convoy->GetTransform().Position();
        const float side = (m_spawned++ % 3 == 1) ? 1.0f : -1.0f;
        Engine::World::Batch batch;
        SceneObject* root = SceneObject::Create("Bandit");
        root->GetTransform().SetPosition({c.x + side * 4.5f, c.y - ViewHalfHeight - 1.0f, 0});
        auto& bandit = MakeRiderEntity<SandboxBandit>(*root, settings->Health(), Color::FromHex(0xFFE14D));
        auto* visuals = DressRider(*root, bandit, ActorArt::Rider(ActorPalette::BanditCoat, ActorPalette::BanditHat, false));
        auto* driver = root->AddComponent<SandboxBanditDriver>();
        driver->speed = settings->Speed();
        driver->lag = Engine::Random::Range(0.0f, 2.5f);
        auto* gunner = root->AddComponent<SandboxGunner>();
        gunner->owner = &bandit;
        gunner->visuals = visuals;
        gunner->projectile = &settings->ProjectileSettingsData();
        gunner->targets = EntityType::Convoy;
        gunner->interval = settings->AttackSpeed() > 0.0f ? 1.0f / settings->AttackSpeed() : 1.5f;
        gunner->range = settings->StopAttackRange();
        slot.bandit = &bandit;
        slot.cleared = 2.0f;
        if (auto* level = Common::ServiceLocator::Get<Gameplay::Level::LevelController>()) level->IncreaseEnemyCount();
    }
    std::vector<Slot> m_bandits;
    float m_timer = 2.0f;
    int m_spawned = 0;
};

SceneObject* MakeSprite(const std::string& name, const std::shared_ptr<Sprite>& sprite, glm::vec3 at, const char* layer, int order) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetLocalPosition(at);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>(sprite);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return object;
}

void BuildRoad() {
    const float length = FinishY + 60.0f;
    const float middle = FinishY * 0.5f;
    MakeSprite("Road", Sprite::FromShape(ShapeKind::Rectangle, {RoadHalfWidth * 2, length}, Color::FromHex(0xA07A4C)), {0, middle, 0},
               "Background", 0);
    for (float side : {-1.0f, 1.0f})
        MakeSprite("Verge", Sprite::FromShape(ShapeKind::Rectangle, {0.25f, length}, Color::FromHex(0x8A6A40)),
                   {side * RoadHalfWidth, middle, 0}, "Background", 1);
    Engine::Mesh ruts;
    for (float y = -25.0f; y < FinishY + 25.0f; y += 2.2f)
        for (float x : {-0.9f, 0.9f}) ruts.AddShape(ShapeKind::RoundedRectangle, {x, y}, {0.14f, 1.2f}, Color::FromHex(0x8E6A3E), 8, 0.5f);
    MakeSprite("Ruts", Sprite::FromMesh(std::move(ruts), "ruts"), {0, 0, 0}, "Background", 1);
    Engine::Mesh scrub;
    for (float y = -25.0f; y < FinishY + 25.0f; y += 1.7f) {
        const float side = Engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
        const float x = side * Engine::Random::Range(RoadHalfWidth + 0.5f, RoadHalfWidth + 2.0f);
        if (Engine::Random::Value() < 0.5f)
            scrub.AddShape(ShapeKind::Polygon, {x, y}, {0.4f, 0.32f}, Color::FromHex(0x8E7B63), 6);
        else
            scrub.AddShape(ShapeKind::Star, {x, y}, {0.6f, 0.6f}, Color::FromHex(0x7E8A4A), 7, 0.5f);
    }
    MakeSprite("Scrub", Sprite::FromMesh(std::move(scrub), "scrub"), {0, 0, 0}, "Background", 1);
}

SceneObject* BuildFinish() {
    SceneObject* finish = SceneObject::Create("Finish");
    finish->GetTransform().SetPosition({0, FinishY, 0});
    Engine::Mesh banner;
    for (int i = 0; i < 16; ++i)
        for (int row = 0; row < 2; ++row)
            banner.AddQuad({-RoadHalfWidth + 0.2f + i * 0.4f, row * 0.4f - 0.2f}, {0.4f, 0.4f},
                           (i + row) % 2 ? Color::FromHex(0x1E1A18) : Color::FromHex(0xF2EBDD));
    auto* renderer = finish->AddComponent<Engine::SpriteRenderer>(Sprite::FromMesh(std::move(banner), "finish"));
    renderer->SetSortingLayerName("Background");
    renderer->SetSortingOrder(2);
    SceneObject* label = SceneObject::Create("Label", &finish->GetTransform());
    label->GetTransform().SetLocalPosition({0, 1.0f, 0});
    auto* text = label->AddComponent<Engine::TextRenderer>("FINISH");
    text->SetCharacterSize(0.8f);
    text->SetColor(Color::FromHex(0x3B2410));
    text->SetSortingLayerID(Gameplay::Constants::SortingLayers::WorldUIId());
    return finish;
}

void BuildSandbox(Engine::Scene&) {
    auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>();
    if (!service) {
        Engine::Log::Error("ActorsSandbox: the game services are not registered; nothing to show");
        return;
    }
    const Services::Settings::GameSettings& settings = service->GameSettings();

    SceneObject* levelObject = SceneObject::Create("Level");
    auto* level = levelObject->AddComponent<Gameplay::Level::LevelController>();
    level->skillController = levelObject->AddComponent<Gameplay::Skills::SkillController>();
    auto* numbers = levelObject->AddComponent<Gameplay::DamageNumbers::DamageNumberController>();
    numbers->damageNumberDisplayTemplate = Engine::ObjectTemplates::Find(Names::ActorTemplateNames::DamageNumber);
    auto* spawner = levelObject->AddComponent<SandboxBanditSpawner>();

    // The camera rig follows the cowboy; the camera sits in the shaking container below it.
    SceneObject* rig = SceneObject::Create("CameraRig");
    rig->GetTransform().SetPosition({0, 0, -10});
    SceneObject* shake = SceneObject::Create("Shake", &rig->GetTransform());
    auto* camera = shake->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(ViewHalfHeight);
    camera->SetBackgroundColor(Color::FromHex(0xD8B67A));
    rig->AddComponent<Gameplay::Camera::LevelCamera>()->shakeContainerTransform = &shake->GetTransform();

    BuildRoad();
    SceneObject* finish = BuildFinish();

    if (const Engine::ObjectTemplate* convoyTemplate = Engine::ObjectTemplates::Find(Names::ActorTemplateNames::Convoy)) {
        SceneObject& convoyObject = Engine::Instantiate(*convoyTemplate);
        auto* convoy = convoyObject.GetComponent<Gameplay::Entities::Convoy::ConvoyEntity>();
        convoy->convoyWinPositionTransform = &finish->GetTransform();
        if (const auto* carbine = Engine::ObjectTemplates::Find(Names::ActorTemplateNames::CarbineWagon)) {
            SceneObject& wagon = Engine::Instantiate(*carbine, convoy->wagonContainer.Get());
            convoy->wagons.emplace_back(wagon.GetComponent<Gameplay::Entities::Convoy::Wagon>());
        }
    }

    // The cowboy.
    SceneObject* cowboyObject = SceneObject::Create("Cowboy");
    cowboyObject->GetTransform().SetPosition({2.4f, -1.0f, 0});
    auto& cowboy = MakeRiderEntity<Gameplay::Entities::Cowboy::CowboyEntity>(*cowboyObject, 0, Color::White());
    auto* visuals = DressRider(*cowboyObject, cowboy, ActorArt::Rider(ActorPalette::CowboyCoat, ActorPalette::CowboyHat, true));
    auto* driver = cowboyObject->AddComponent<SandboxCowboyDriver>();
    driver->speed = settings.CowboySettingsData().Speed();
    driver->range = settings.CowboySettingsData().AttackRange();
    driver->roster = &spawner->roster;
    auto& detector = AddDetector(*cowboyObject, EntityType::Enemy, settings.CowboySettingsData().AttackRange());
    auto* gunner = cowboyObject->AddComponent<SandboxGunner>();
    gunner->owner = &cowboy;
    gunner->detector = &detector;
    gunner->visuals = visuals;
    gunner->projectile = &settings.CowboySettingsData().ProjectileSettingsData();
    gunner->targets = EntityType::Enemy;
    gunner->interval = std::max(0.2f, settings.CowboySettingsData().AttackSpeed());
    gunner->range = settings.CowboySettingsData().AttackRange() + 1.0f;
    if (const auto* component = LoadedComponentSettings()) gunner->shake = &component->ShotCameraShakeSettings();
}

}  // namespace

void RegisterActorsSandbox() { Engine::SceneLoader::Register(ActorsSandboxSceneName, BuildSandbox); }

}  // namespace Orbelle::Dustwain::Samples
