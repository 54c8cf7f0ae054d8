/*
 * Builds a playable test road in code: a convoy, a cowboy, waves of enemies, a rail crossing,
 * pickups and the on-screen controls. The scene builder makes the level object and its controllers
 * first, then the camera, the road and its obstacles, and lastly the convoy and the cowboy, which
 * need the finish line and the enemy roster made before them. The actors come from registered
 * templates, and a template that is not found leaves its actor out. While the scene runs, triggers
 * across the road set off the waves and the train, and an autopilot steers the cowboy when the
 * player does not, using the roster to find enemies.
 */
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
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"
#include "game/Gameplay/Level/ActivateObjectsLevelAction.h"
#include "game/Gameplay/Level/LevelActionTrigger.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/Skills/UI/SkillButton.h"
#include "game/Gameplay/Entities/Cowboy/CowboyInput.h"
#include "game/Plugins/Joystick/JoystickUI.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/RoadScenery.h"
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
using Gameplay::Entities::Enemies::EnemyEntity;
using Gameplay::Templates::ActorArt;
using Gameplay::Templates::ActorPalette;
namespace Names = Gameplay::Templates;

using Gameplay::Level::RoadScenery;
constexpr float RoadHalfWidth = RoadScenery::RoadHalfWidth;
constexpr float FinishY = 150.0f;
constexpr float ViewHalfWidth = 4.5f;  // 9 units across on every screen, as in the level

// Looks the convoy up afresh on each call, so no pointer outlives the level. Null when there is no
// level controller or it has no convoy, and callers must test for that.
Gameplay::Entities::Convoy::ConvoyEntity* Convoy() {
    auto* level = Common::ServiceLocator::Get<Gameplay::Level::LevelController>();
    return level ? level->ConvoyEntity() : nullptr;
}

/// Steers an entity towards a point at its speed, slowing down on arrival.
glm::vec2 Steer(glm::vec2 from, glm::vec2 to, float speed) {
    const glm::vec2 d = to - from;
    const float distance = glm::length(d);
    // Close enough counts as arrived. This also keeps the division below away from a zero
    // distance.
    if (distance < 0.05f) return glm::vec2(0.0f);
    // The speed is capped at four times the distance, so braking starts a quarter of a second's
    // travel before the point. At speed 3, a point 10 units away gives the full 3, and one 0.5
    // away gives 2.
    return d / distance * std::min(speed, distance * 4.0f);
}

/// The enemies placed along the road.
class EnemyRoster {
public:
    /// The nearest living, active enemy to `point`, or null.
    EnemyEntity* Nearest(glm::vec2 point) const {
        EnemyEntity* best = nullptr;
        float bestDistance = 0.0f;
        for (const auto& handle : enemies) {
            EnemyEntity* bandit = handle.Get();
            // Enemies of waves not yet set off are inactive and so do not count as targets, though
            // they are in the roster from the start.
            if (!bandit || bandit->IsDead() || !bandit->GetSceneObject().ActiveInHierarchy()) continue;
            const float d = glm::length(glm::vec2(bandit->GetTransform().Position()) - point);
            // The test for no best yet lets the first candidate in whatever its distance. On a tie
            // the earlier enemy in the roster stays.
            if (!best || d < bestDistance) best = bandit, bestDistance = d;
        }
        return best;
    }
    // Filled by BuildWaves and not pruned: entries of enemies that are gone stay in the list, and
    // Nearest passes over them when their handle gives null.
    std::vector<Engine::Ref<EnemyEntity>> enemies;
};

/// Keys 1 to 4 dress the cowboy in his four outfits; H switches between his two horses.
class SandboxWardrobe : public Engine::Behaviour {
public:
    void Update() override {
        using Engine::Input;
        using Engine::Key;
        using Services::Settings::CowboyEquipmentSet;
        // Found on the object this component sits on, so the wardrobe has to be added to the
        // cowboy itself.
        auto* cowboy = GetComponent<Gameplay::Entities::Cowboy::CowboyEntity>();
        if (!cowboy) return;
        const std::pair<Key, CowboyEquipmentSet> outfits[] = {{Key::Digit1, CowboyEquipmentSet::Default},
                                                              {Key::Digit2, CowboyEquipmentSet::Three},
                                                              {Key::Digit3, CowboyEquipmentSet::Seven},
                                                              {Key::Digit4, CowboyEquipmentSet::Eight}};
        for (const auto& [key, outfit] : outfits)
            if (Input::GetKeyDown(key)) cowboy->TrySetEquipmentSet(outfit);
        if (Input::GetKeyDown(Key::H)) {
            // The horse in use decides the direction of the switch: on the base horse H brings the
            // hell stallion, on any other it brings the base horse back.
            if (cowboy->CurrentHorseObject() == cowboy->baseHorseObject.Get()) cowboy->SetHellStallion();
            else cowboy->SetBaseHorse();
        }
    }
};

/// Keeps the roster with the level.
class EnemyRosterHolder : public Engine::Behaviour, public EnemyRoster {};

/// Demo mode: when the player has not steered for two seconds, rides the cowboy between the convoy and
/// the nearest enemy near it (or beside the convoy), so a run without input still shows the fight.
/// It runs after the cowboy's own step and only replaces a standing cowboy's velocity.
class SandboxAutopilot : public Engine::Behaviour {
public:
    // The distance used to place the cowboy near an enemy. BuildActorsSandbox replaces the default
    // with the cowboy's attack range from the settings.
    float range = 4.0f;
    // Not owned: it points at the roster component on the level object, which must live as long as
    // the autopilot runs. When null, the cowboy just rides beside the convoy.
    const EnemyRoster* roster = nullptr;
    void Update() override {
        auto* cowboy = GetComponent<Gameplay::Entities::Cowboy::CowboyEntity>();
        auto* input = GetComponent<Gameplay::Entities::Cowboy::CowboyInput>();
        auto* movement = cowboy ? cowboy->EntityMovement() : nullptr;
        if (!movement) return;
        // Any steering by the player restarts the wait and leaves the velocity as the cowboy's own
        // step set it.
        if (input && input->NormalizedMoveInput() != glm::vec2(0.0f)) {
            m_idle = 0.0f;
            return;
        }
        // Counts real seconds, so a slowed or stopped game does not stretch the two-second wait.
        m_idle += Engine::Time::UnscaledDeltaTime();
        auto* convoy = Convoy();
        if (m_idle < 2.0f || !convoy) return;
        const glm::vec3 c = convoy->GetTransform().Position();
        const glm::vec3 at = GetTransform().Position();
        // A slow swing between -0.8 and 0.8 that repeats about every 9 seconds, so the cowboy does
        // not hold one fixed spot.
        const float weave = std::sin(static_cast<float>(Engine::Time::TimeSinceStart()) * 0.7f) * 0.8f;
        // The resting place is to the right of the convoy and a little behind it: the swing moves
        // it between about 1.76 and 2.24 units to the side, and between 2 and 0.4 units back.
        glm::vec2 target(c.x + 2.0f + weave * 0.3f, c.y - 1.2f + weave);
        // Chases only enemies near the convoy: the escort never leaves it far behind.
        EnemyEntity* enemy = roster ? roster->Nearest({c.x, c.y}) : nullptr;
        // Nearest has no limit of its own, so an enemy more than 8 units from the convoy is
        // dropped here and the cowboy falls back to the escort position.
        if (enemy && glm::length(glm::vec2(enemy->GetTransform().Position()) - glm::vec2(c)) > 8.0f) enemy = nullptr;
        if (enemy) {
            const glm::vec3 b = enemy->GetTransform().Position();
            // Points from the enemy to the convoy along x: 1 when the enemy is on the left,
            // otherwise -1, which includes an enemy level with the convoy.
            const float towardConvoy = b.x < c.x ? 1.0f : -1.0f;
            // Stops at 60 percent of the range on the convoy's side of the enemy, which leaves
            // some room before the enemy is out of reach. With a range of 4 that is 2.4 units to
            // the side.
            target = {b.x + towardConvoy * range * 0.6f, b.y - 1.0f + weave * 0.5f};
            // Stays off the column, on the enemy's side of it.
            const float side = -towardConvoy;
            // With the convoy at x 0, an enemy at x 3 and a range of 4, the target would be 3 -
            // 2.4 = 0.6, inside the column. The side is 1 and 0.6 is less than 1.7, so the target
            // moves out to 1.7.
            if ((target.x - c.x) * side < 1.7f) target.x = c.x + side * 1.7f;
        }
        // The convoy's speed is added along the road so that steering works relative to the moving
        // column. Without it the cowboy would come to rest at his target and fall behind as the
        // convoy drives on. The sum can exceed the cowboy's own speed.
        movement->SetVelocity(Steer({at.x, at.y}, target, cowboy->GetSpeed()) + glm::vec2(0.0f, convoy->CurrentSpeed()));
    }

private:
    // Starts at the full wait, so the autopilot takes over from the first update unless the player
    // is already steering.
    float m_idle = 2.0f;
};

// Creates a child object with a centred rect. Callers pass equal anchors to get a rect of the
// given size at a point of the parent, or anchors from {0, 0} to {1, 1} with zero size to fill the
// parent.
Engine::InterfaceRect* Rect(const char* name, Engine::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                            glm::vec2 size) {
    SceneObject* object = SceneObject::Create(name, &parent);
    auto* rect = object->AddComponent<Engine::InterfaceRect>();
    rect->Set(anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
    return rect;
}

/// The three skill buttons along the right edge: frenzy, slowdown, accelerate.
void BuildSkillButtons(Engine::Transform& root) {
    const struct {
        Gameplay::Skills::SkillId id;
        const char* label;
        Color color;
    } skills[] = {{Gameplay::Skills::SkillId::Frenzy, "F", Color::FromHex(0xC8741E)},
                  {Gameplay::Skills::SkillId::Slowdown, "S", Color::FromHex(0x3A6AA8)},
                  {Gameplay::Skills::SkillId::Accelerate, "A", Color::FromHex(0x4E7A3A)}};
    for (int i = 0; i < 3; ++i) {
        // Anchored to the bottom right corner, with centres at heights 760, 960 and 1160. A step
        // of 200 for buttons 160 high leaves gaps of 40.
        Engine::InterfaceRect* rect = Rect("SkillButton", root, {1, 0}, {1, 0}, {-110, 760.0f + i * 200.0f}, {160, 160});
        auto* icon = rect->GetSceneObject().AddComponent<Engine::Image>();
        icon->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, skills[i].color, 32));
        auto* button = rect->GetSceneObject().AddComponent<Engine::Button>();
        Engine::InterfaceRect* labelRect = Rect("Label", rect->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* label = labelRect->GetSceneObject().AddComponent<Engine::Text>();
        label->SetText(skills[i].label);
        label->SetFontSize(72);
        label->SetAlignment(Engine::TextAnchor::MiddleCenter);
        // The label and the cooldown cover lie over the button, so neither may catch the pointer,
        // or presses would not reach the button below.
        label->SetRaycastTarget(false);
        Engine::InterfaceRect* coverRect = Rect("Cooldown", rect->GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* cover = coverRect->GetSceneObject().AddComponent<Engine::Image>();
        // The sprite is white so that the tint on the next line alone decides the colour, a black
        // at 55 percent opacity.
        cover->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, Color::White(), 32));
        cover->SetColor(Color(0, 0, 0, 0.55f));
        cover->SetType(Engine::Image::Type::Filled);
        cover->SetRaycastTarget(false);
        auto* skillButton = rect->GetSceneObject().AddComponent<Gameplay::Skills::UI::SkillButton>();
        // SkillButton is handed its parts through these fields, so a part added to the button
        // above has to be linked here too.
        skillButton->skillId = skills[i].id;
        skillButton->button = button;
        skillButton->skillIconImage = icon;
        skillButton->cooldownCoverImage = cover;
        skillButton->activeColor = Color::FromHex(0xFFE07A);
    }
}

/// The interface: the skill buttons and the level's on-screen joystick.
Emberly::Joystick::JoystickUI* BuildJoystick() {
    SceneObject* canvasObject = SceneObject::Create("Interface");
    canvasObject->AddComponent<Engine::Canvas>();
    Engine::Transform& root = canvasObject->GetTransform();
    BuildSkillButtons(root);
    return Gameplay::Level::BuildJoystick(root);
}

/// Places waves of enemies along the road, inactive until the convoy touches the trigger before each.
void BuildWaves(EnemyRoster& roster) {
    const char* waves[][3] = {{Names::ActorTemplateNames::Bandit, Names::ActorTemplateNames::Bandit, Names::ActorTemplateNames::Gunslinger},
                              {Names::ActorTemplateNames::Bandit, Names::ActorTemplateNames::Gunslinger, Names::ActorTemplateNames::Bandit},
                              {Names::ActorTemplateNames::Gunslinger, Names::ActorTemplateNames::Outlaw, Names::ActorTemplateNames::Bandit},
                              {Names::ActorTemplateNames::Bandit, Names::ActorTemplateNames::Bandit, Names::ActorTemplateNames::Outlaw}};
    // The triggers lie at y 6, 34, 62 and 90, all short of the finish line at 150.
    float y = 6.0f;
    for (const auto& wave : waves) {
        SceneObject* trigger = SceneObject::Create("WaveTrigger");
        trigger->SetLayer(PhysicsLayers::LevelTriggers);
        trigger->GetTransform().SetPosition({0, y, 0});
        auto* box = trigger->AddComponent<Engine::BoxCollider2D>();
        // As wide as the road, so the convoy meets the trigger wherever it is across the road.
        box->SetSize({RoadHalfWidth * 2, 0.5f});
        box->SetIsTrigger(true);
        auto* action = trigger->AddComponent<Gameplay::Level::ActivateObjectsLevelAction>();
        trigger->AddComponent<Gameplay::Level::LevelActionTrigger>()->triggerCollider2D = box;
        for (int i = 0; i < 3; ++i) {
            const Engine::ObjectTemplate* enemyTemplate = Engine::ObjectTemplates::Find(wave[i]);
            // A missing template makes the wave smaller; the other enemies keep their places
            // because these depend on the index alone.
            if (!enemyTemplate) continue;
            // The enemy is used as its template leaves it. Nothing here switches it off, so the
            // inactive start must come from the template.
            SceneObject& enemy = Engine::Instantiate(*enemyTemplate);
            const float side = i == 1 ? 1.0f : -1.0f;
            // The middle enemy stands right of the road and the other two left, each further out
            // and further ahead. For the first trigger at y 6 they stand at y 15, 17.5 and 20, and
            // 1, 1.6 and 2.2 units beyond the road's edge.
            enemy.GetTransform().SetPosition({side * (RoadHalfWidth + 1.0f + i * 0.6f), y + 9.0f + i * 2.5f, 0});
            // Each enemy goes into two lists: the trigger's action needs it to wake the wave, and
            // the roster lets the autopilot find it.
            action->objectsToActivate.emplace_back(&enemy);
            roster.enemies.emplace_back(enemy.GetComponent<EnemyEntity>());
        }
        y += 28.0f;
    }
}

/// A railway across the road at `y` and a train waiting off to the left, set off when the convoy
/// touches the trigger `lead` units before the crossing.
void BuildCrossing(float y, float lead) {
    // The quads are added from back to front: the track bed, then the sleepers every 0.7 units,
    // then the two rails over them.
    Engine::Mesh rails;
    rails.AddQuad({0, y}, {40.0f, 1.6f}, Color::FromHex(0x6E5A44));
    for (float x = -20.0f; x < 20.0f; x += 0.7f) rails.AddQuad({x, y}, {0.25f, 1.8f}, Color::FromHex(0x4A3A2A));
    for (float dy : {-0.45f, 0.45f}) rails.AddQuad({0, y + dy}, {40.0f, 0.12f}, Color::FromHex(0xB8B8B8));
    // The sprite sits at the origin because the mesh already holds the crossing's y. Moving the
    // object to y as well would shift the railway twice.
    RoadScenery::MakeSprite("Railway", Sprite::FromMesh(std::move(rails), "railway"), {0, 0, 0}, "Background", 3);
    SceneObject* trigger = SceneObject::Create("TrainTrigger");
    trigger->SetLayer(PhysicsLayers::LevelTriggers);
    // For the crossing at 64 with a lead of 7 the trigger lies at y 57, which gives the train time
    // to come in from the left.
    trigger->GetTransform().SetPosition({0, y - lead, 0});
    auto* box = trigger->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({RoadHalfWidth * 2, 0.5f});
    box->SetIsTrigger(true);
    auto* action = trigger->AddComponent<Gameplay::Level::ActivateObjectsLevelAction>();
    trigger->AddComponent<Gameplay::Level::LevelActionTrigger>()->triggerCollider2D = box;
    if (const Engine::ObjectTemplate* trainTemplate = Engine::ObjectTemplates::Find(Names::ActorTemplateNames::Train)) {
        SceneObject& train = Engine::Instantiate(*trainTemplate);
        train.GetTransform().SetPosition({-14.0f, y, 0});
        action->objectsToActivate.emplace_back(&train);
    }
}

}  // namespace

void BuildActorsSandbox(Engine::Scene&) {
    // Tested before anything is created, so a failed start leaves an empty scene and not half a
    // level. The settings are needed further down for the autopilot's range.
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
    // The level object holds the roster, so the pointer given to the autopilot below stays valid
    // as long as that object does.
    EnemyRoster& roster = *levelObject->AddComponent<EnemyRosterHolder>();

    // The camera rig follows the cowboy; the camera sits in the shaking container below it.
    SceneObject* rig = SceneObject::Create("CameraRig");
    rig->GetTransform().SetPosition({0, 0, -10});
    SceneObject* shake = SceneObject::Create("Shake", &rig->GetTransform());
    auto* camera = shake->AddComponent<Engine::Camera>();
    camera->SetOrthographicHalfWidth(ViewHalfWidth);
    camera->SetBackgroundColor(Color::FromHex(0xD8B67A));
    camera->SetLetterboxColor(Color::FromHex(0x2B2118));
    rig->AddComponent<Gameplay::Camera::LevelCamera>()->shakeContainerTransform = &shake->GetTransform();

    RoadScenery::BuildRoad(FinishY, 25.0f, 2.0f);
    // Built before the convoy, which takes this object's transform as the place where it wins.
    SceneObject* finish = RoadScenery::BuildFinish(FinishY);
    BuildWaves(roster);
    BuildCrossing(64.0f, 7.0f);
    // Coin bags and repair kits along the road, for the cowboy to carry to the covered or goods wagon.
    for (int i = 0; i < 14; ++i) {
        // Every third pickup is a repair kit, those with index 2, 5, 8 and 11, so 14 pickups make
        // 4 kits and 10 coin bags.
        const char* name = i % 3 == 2 ? Names::ActorTemplateNames::RepairPickup : Names::ActorTemplateNames::CoinsPickup;
        // The pickups alternate between 2.3 units left and right of the road's centre, from y 4
        // for the first to 4 + 13 * 9.5 = 127.5 for the last, before the finish line.
        if (const Engine::ObjectTemplate* pickup = Engine::ObjectTemplates::Find(name))
            Engine::Instantiate(*pickup).GetTransform().SetPosition({(i % 2 ? 1.0f : -1.0f) * 2.3f, 4.0f + i * 9.5f, 0});
    }

    if (const Engine::ObjectTemplate* convoyTemplate = Engine::ObjectTemplates::Find(Names::ActorTemplateNames::Convoy)) {
        SceneObject& convoyObject = Engine::Instantiate(*convoyTemplate);
        // The Convoy template has to carry a ConvoyEntity, since the pointer is used directly
        // below.
        auto* convoy = convoyObject.GetComponent<Gameplay::Entities::Convoy::ConvoyEntity>();
        convoy->convoyWinPositionTransform = &finish->GetTransform();
        if (const auto* carbine = Engine::ObjectTemplates::Find(Names::ActorTemplateNames::CarbineWagon)) {
            SceneObject& wagon = Engine::Instantiate(*carbine, convoy->wagonContainer.Get());
            // Being a child of the container does not enter the wagon in the convoy's own list,
            // which other code such as the run summary walks. It is appended, so it comes after
            // the wagons already listed.
            convoy->wagons.emplace_back(wagon.GetComponent<Gameplay::Entities::Convoy::Wagon>());
        }
    }

    // The cowboy, and the joystick in the lower half of the screen.
    if (const Engine::ObjectTemplate* cowboyTemplate = Engine::ObjectTemplates::Find(Names::ActorTemplateNames::Cowboy)) {
        SceneObject& cowboy = Engine::Instantiate(*cowboyTemplate);
        cowboy.GetTransform().SetPosition({2.4f, -1.0f, 0});
        auto* autopilot = cowboy.AddComponent<SandboxAutopilot>();
        autopilot->range = settings.CowboySettingsData().AttackRange();
        autopilot->roster = &roster;
        cowboy.AddComponent<SandboxWardrobe>();
        // The whole interface is built here, skill buttons included, so a cowboy without a
        // CowboyInput leaves the scene with no on-screen controls.
        if (auto* input = cowboy.GetComponent<Gameplay::Entities::Cowboy::CowboyInput>()) input->joystickUI = BuildJoystick();
    }
}

// Stores the builder under the scene's name; nothing is built until that scene is loaded, by which
// time the templates and services must be registered.
void RegisterActorsSandbox() { Engine::SceneLoader::Register(ActorsSandboxSceneName, BuildActorsSandbox); }

}  // namespace Orbelle::Dustwain::Samples
