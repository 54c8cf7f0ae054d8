#include "game/Gameplay/Level/LevelScene.h"

#include <cmath>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/input/Gamepad.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Camera/LevelCamera.h"
#include "game/Gameplay/Constants/PhysicsLayers.h"
#include "game/Gameplay/Constants/SortingLayers.h"
#include "game/Gameplay/DamageNumbers/DamageNumberController.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Entities/Cowboy/CowboyInput.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"
#include "game/Gameplay/Hazards/RailWarning.h"
#include "game/Gameplay/Hazards/Train.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/ActivateObjectsLevelAction.h"
#include "game/Gameplay/Level/LevelActionTrigger.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/RoadScenery.h"
#include "game/Gameplay/Level/ShopLoadout.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenTarget.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Services/Experience/PopupId.h"
#include "game/Gameplay/Skills/SkillController.h"
#include "game/Gameplay/Skills/UI/SkillButton.h"
#include "game/Gameplay/Skills/UI/SkillIcons.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Gameplay/UI/HealthBar.h"
#include "game/Plugins/Joystick/JoystickUI.h"
#include "engine/core/Time.h"
#include "game/Services/Campaign/Campaign.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Experience/LevelUpEvent.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "game/Services/Shop/Shop.h"
#include "game/Services/Perks/PerkAppliedEvent.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace Orbelle::Dustwain::Gameplay::Level {

// --- The run's record ----------------------------------------------------------------------------------

void LevelRunRecord::Watch(Entities::Entity& enemy) { enemy.Died.Add(Engine::MakeDelegate(this, &LevelRunRecord::OnEnemyDied)); }

void LevelRunRecord::Awake() {
    Common::ServiceLocator::Add<LevelRunRecord>(this);
    _startSeconds = Engine::Time::TimeSinceStart();
    if (auto* currency = Common::ServiceLocator::Get<Services::Currency::CurrencyService>())
        _coinsAtStart = currency->GetCurrencyAmount(Services::Currency::Currency::Coins);
}

void LevelRunRecord::SetLevel(std::string name, std::size_t startingWagons) {
    _levelName = std::move(name);
    _startingWagons = startingWagons;
}

void LevelRunRecord::OnDestroy() {
    // Removes the registry entry only if it is still this record. If another level's record has
    // taken the place by now, destroying this one must leave that entry alone.
    if (Common::ServiceLocator::Get<LevelRunRecord>() == this) Common::ServiceLocator::Remove<LevelRunRecord>();
}

void LevelRunRecord::OnEnable() {
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<Services::Experience::PopupRequestEvent>(Engine::MakeDelegate(this, &LevelRunRecord::OnPopupRequest));
    bus.AddListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(this, &LevelRunRecord::OnPerkApplied));
    bus.AddListener<Services::Experience::LevelUpEvent>(Engine::MakeDelegate(this, &LevelRunRecord::OnLevelUp));
}

void LevelRunRecord::OnDisable() {
    auto& bus = Relaywork::EventManager::Instance();
    bus.RemoveListener<Services::Experience::PopupRequestEvent>(Engine::MakeDelegate(this, &LevelRunRecord::OnPopupRequest));
    bus.RemoveListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(this, &LevelRunRecord::OnPerkApplied));
    bus.RemoveListener<Services::Experience::LevelUpEvent>(Engine::MakeDelegate(this, &LevelRunRecord::OnLevelUp));
}

// Unlike the outcome, this count does not freeze when the run ends: a watched enemy that dies
// afterwards still adds one.
void LevelRunRecord::OnEnemyDied(Entities::Entity&) { ++_enemiesKilled; }

void LevelRunRecord::OnPopupRequest(const Services::Experience::PopupRequestEvent& request) {
    // The first end decides: a convoy that dies on the finish line has already won.
    if (_outcome != RunOutcome::Running) return;
    if (request.PopupId() == Popups::PopupId::WinPopup) _outcome = RunOutcome::Win;
    if (request.PopupId() == Popups::PopupId::LosePopup) _outcome = RunOutcome::Lose;
    if (_outcome != RunOutcome::Running) Finish();
}

void LevelRunRecord::OnLevelUp(const Services::Experience::LevelUpEvent&) {
    _levelUpSeconds.push_back(Engine::Time::TimeSinceStart() - _startSeconds);
}

void LevelRunRecord::Finish() {
    using Services::Currency::Currency;
    auto* currency = Common::ServiceLocator::Get<Services::Currency::CurrencyService>();
    const std::int64_t coins = currency ? currency->GetCurrencyAmount(Currency::Coins) : 0;
    const std::int64_t earned = std::max<std::int64_t>(coins - _coinsAtStart, 0);
    Services::Shop::Shop::AddToPurse(earned);
    auto* level = Common::ServiceLocator::Get<LevelController>();
    auto* convoy = level ? level->ConvoyEntity() : nullptr;
    if (_outcome == RunOutcome::Win && Services::Campaign::Campaign::IndexOf(_levelName) >= 0) {
        Services::Campaign::Campaign::RecordWin(_levelName);
        // The wagons behind the level's own column came with perks: they ride on.
        std::vector<WagonType> added;
        if (convoy)
            for (std::size_t i = _startingWagons; i < convoy->wagons.size(); ++i)
                if (const auto* wagon = convoy->wagons[i].Get()) added.push_back(wagon->WagonType());
        Services::Campaign::CampaignRun::Carry(std::move(added));
    }
    LevelResult result;
    result.level = _levelName;
    result.outcome = _outcome;
    result.seconds = Engine::Time::TimeSinceStart() - _startSeconds;
    auto* experience = Common::ServiceLocator::Get<Services::Experience::ExperienceService>();
    result.playerLevel = experience ? experience->CurrentLevel() + 1 : 0;
    result.coins = coins;
    result.coinsEarned = earned;
    result.enemiesKilled = _enemiesKilled;
    if (const auto* health = convoy ? convoy->Health() : nullptr) {
        result.convoyHealth = health->CurrentHealth();
        result.convoyMaxHealth = health->MaxHealth();
    }
    result.perksApplied = _perksApplied;
    result.levelUpSeconds = _levelUpSeconds;
    LevelResults::Add(std::move(result));
}

namespace {
std::vector<LevelResult>& Results() {
    static std::vector<LevelResult> results;
    return results;
}
}  // namespace

const std::vector<LevelResult>& LevelResults::All() { return Results(); }
void LevelResults::Add(LevelResult result) {
    // A long session keeps the latest ones only: a summary lists a run's few levels, not the whole day.
    auto& results = Results();
    if (results.size() >= MaxKept) results.erase(results.begin());
    results.push_back(std::move(result));
}
void LevelResults::Clear() { Results().clear(); }

void LevelRunRecord::OnPerkApplied(const Services::Perks::PerkAppliedEvent& applied) {
    // Keeps the enum's name as a string of its own, so the list does not depend on the settings
    // record staying alive. A perk applied twice appears twice.
    _perksApplied.emplace_back(Engine::ToString(applied.PerkSettingsData().PerkId()));
}

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Sprite;
using Constants::PhysicsLayers;
namespace Names = Templates;
using Names::ActorTemplateNames;

constexpr float RoadHalfWidth = RoadScenery::RoadHalfWidth;
// Half the world width the camera shows on every screen: 9 units across, 16 high at 9:16, more height
// on a taller screen.
constexpr float ViewHalfWidth = 4.5f;
/// How far off the middle of the road a train's front waits: at its 12 units a second it reaches the
/// road about 5.7 s after it sets off, as a convoy at cruising speed that crossed a trigger line 14
/// units before the rails has its column on them.
constexpr float TrainStartDistance = 70.0f;

/// A trigger line across the road at `y` that activates what is added to the returned action.
ActivateObjectsLevelAction* BuildTrigger(const std::string& name, float y) {
    // The box spans the full width of the road, twice the half width, so the convoy cannot pass
    // beside it. The caller fills the returned action afterwards; an action left empty simply
    // activates nothing when the line is touched.
    SceneObject* trigger = SceneObject::Create(name);
    trigger->SetLayer(PhysicsLayers::LevelTriggers);
    trigger->GetTransform().SetPosition({0, y, 0});
    auto* box = trigger->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({RoadHalfWidth * 2, 0.5f});
    box->SetIsTrigger(true);
    auto* action = trigger->AddComponent<ActivateObjectsLevelAction>();
    trigger->AddComponent<LevelActionTrigger>()->triggerCollider2D = box;
    return action;
}

/// Marks `actor` for an off-screen indicator, on the object of its first shown renderer (a target follows
/// the visibility of the renderer beside it); returns the target.
OffscreenIndicators::OffscreenTarget* AddOffscreenTarget(SceneObject& actor, bool isConvoy) {
    // The actor itself may be asleep (inactive) until its trigger; parts hidden inside it (a grave, a
    // second horse) are skipped.
    std::vector<Engine::Renderer*> renderers;
    // The second argument takes in inactive objects as well. Without it a sleeping actor would
    // yield no renderers, and the search below would have nothing to choose from.
    actor.GetComponentsInChildren<Engine::Renderer>(renderers, true);
    // The actor itself is the fallback when no renderer qualifies.
    SceneObject* carrier = &actor;
    for (Engine::Renderer* renderer : renderers) {
        bool shown = renderer->IsEnabled();
        // Climbs from the renderer towards the actor and stops at the first object that is
        // switched off. The actor's own flag is left out: it may be off while the actor sleeps,
        // and testing it would reject all of its renderers. For a renderer on the actor itself the
        // loop does not run, and being enabled is enough.
        for (Engine::Transform* at = &renderer->GetTransform(); shown && at && at != &actor.GetTransform(); at = at->Parent())
            shown = at->GetSceneObject().ActiveSelf();
        if (shown) {
            carrier = &renderer->GetSceneObject();
            break;
        }
    }
    // Reuses a target that is already on the carrier, so a second one is not added beside it.
    auto* target = carrier->GetComponent<OffscreenIndicators::OffscreenTarget>();
    if (!target) target = carrier->AddComponent<OffscreenIndicators::OffscreenTarget>();
    target->SetIsConvoy(isConvoy);
    return target;
}

/// A small health bar floating over `actor`, on a world-space canvas that follows it.
void AttachHealthBar(SceneObject& actor, HealthSystem::Health* health, float height) {
    // Tested before anything is created, so an actor without health gets no empty bar objects.
    if (!health) return;
    // The canvas lays its own rectangle out where its transform is, so a holder lifts it over the actor.
    SceneObject* holder = SceneObject::Create("Health Bar Holder", &actor.GetTransform());
    holder->GetTransform().SetLocalPosition({0, height, 0});
    SceneObject* canvasObject = SceneObject::Create("Health Bar", &holder->GetTransform());
    auto* rect = canvasObject->AddComponent<Engine::InterfaceRect>();
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
    // Switching to world space resets the scale, so the bar is scaled after it.
    canvas->SetRenderMode(Engine::Canvas::RenderMode::WorldSpace);
    canvasObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    // A world-space canvas's rectangle is its own: 120 x 18 interface units, 1.2 x 0.18 world units.
    rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 18});
    auto* group = canvasObject->AddComponent<Engine::InterfaceGroup>();
    using namespace Kitwork::ProceduralPolygons;
    // Both elements stretch over the whole canvas (anchors 0 to 1), so the last value is a
    // difference from the canvas size and not a size. The fill's {-6, -6} gives 114 x 12 inside
    // 120 x 18, which leaves a rim of 3 units of the back showing on each side.
    auto element = [&](const char* name, glm::vec2 inset, Color color) {
        SceneObject* object = SceneObject::Create(name, &canvasObject->GetTransform());
        object->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, inset);
        auto* polygon = object->AddComponent<ProceduralPolygon>();
        polygon->SetBodySettings(BodySettings::Colored(color));
        polygon->SetStrokeSettings(StrokeSettings::WithoutStroke());
        polygon->SetRaycastTarget(false);
        return polygon;
    };
    // The back is created before the fill because later siblings are drawn on top; swapped, it
    // would cover the fill.
    element("Back", {0, 0}, Color(0.1f, 0.06f, 0.04f, 0.85f));
    ProceduralPolygon* fill = element("Fill", {-6, -6}, Color::FromHex(0xD8432E));
    auto* bar = canvasObject->AddComponent<UI::HealthBar>();
    bar->health = health;
    bar->canvasGroup = group;
    bar->fillImage = fill;
}

/// The three skill buttons in the skill bar, on the right of the joystick: frenzy (key 1), slowdown
/// (key 2), accelerate (key 3). Each is a disc in the skill's colour with its glyph, its key in a small
/// badge, and its name on a dark pill under it, so a new player knows what each does.
void BuildSkillButtons(Engine::InterfaceRect& slot) {
    using Engine::Key;
    const struct {
        Skills::SkillId id;
        const char* key;
        Key keyCode;
        std::uint32_t color;
    } skills[] = {{Skills::SkillId::Frenzy, "1", Key::Digit1, 0xC8741E},
                  {Skills::SkillId::Slowdown, "2", Key::Digit2, 0x3A6AA8},
                  {Skills::SkillId::Accelerate, "3", Key::Digit3, 0x4E7A3A}};
    const auto child = [](const char* name, Engine::Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                          glm::vec2 size) {
        SceneObject* object = SceneObject::Create(name, &parent);
        object->AddComponent<Engine::InterfaceRect>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
        return object;
    };
    const auto label = [](SceneObject& object, std::string_view text, float size) {
        auto* t = object.AddComponent<Engine::Text>();
        t->SetText(std::string(text));
        t->SetFontSize(size);
        t->SetAlignment(Engine::TextAnchor::MiddleCenter);
        t->SetRaycastTarget(false);
        return t;
    };
    for (int i = 0; i < 3; ++i) {
        const float x = -105.0f - static_cast<float>(2 - i) * 200.0f;
        SceneObject* object = SceneObject::Create(std::string("Skill Button ") + skills[i].key, &slot.GetTransform());
        object->AddComponent<Engine::InterfaceRect>()->Set({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {x, 24}, {160, 160});
        auto* icon = object->AddComponent<Engine::Image>();
        icon->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, Color::FromHex(skills[i].color), 32));
        auto* button = object->AddComponent<Engine::Button>();
        Engine::Transform& face = object->GetTransform();
        auto* glyph = child("Glyph", face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {92, 92})->AddComponent<Engine::Image>();
        glyph->SetSprite(Skills::UI::SkillIcons::Glyph(skills[i].id));
        glyph->SetColor(Color::FromHex(0xFFF4DC));
        glyph->SetRaycastTarget(false);
        SceneObject* keyBadge = child("Key", face, {1, 1}, {1, 1}, {-18, -18}, {48, 48});
        auto* badge = keyBadge->AddComponent<Engine::Image>();
        badge->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, Color(0.1f, 0.06f, 0.04f, 0.8f), 24));
        badge->SetRaycastTarget(false);
        label(*child("Key Text", keyBadge->GetTransform(), {0, 0}, {1, 1}, {0, 2}, {0, 0}), skills[i].key, 30)->SetColor(Color::FromHex(0xFFF4DC));
        SceneObject* coverObject = child("Cooldown", face, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* cover = coverObject->AddComponent<Engine::Image>();
        cover->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, Color::White(), 32));
        cover->SetColor(Color(0, 0, 0, 0.55f));
        cover->SetType(Engine::Image::Type::Filled);
        cover->SetFillAmount(0.0f);
        cover->SetRaycastTarget(false);
        // The name under the disc, on a dark pill that reads over road and sand.
        SceneObject* name = child("Name", slot.GetTransform(), {1, 0.5f}, {1, 0.5f}, {x, -86}, {188, 46});
        auto* pill = name->AddComponent<Kitwork::ProceduralPolygons::ProceduralPolygon>();
        pill->SetBodySettings(Kitwork::ProceduralPolygons::BodySettings::Colored(Color(0.1f, 0.06f, 0.04f, 0.75f)));
        pill->SetStrokeSettings(Kitwork::ProceduralPolygons::StrokeSettings::WithoutStroke());
        std::vector<Kitwork::ProceduralPolygons::Corner> corners = Kitwork::ProceduralPolygons::ProceduralPolygon::defaultCorners();
        for (auto& corner : corners) {
            corner.value = 1.0f;
            corner.isPercentValue = true;
        }
        pill->SetCorners(std::move(corners));
        pill->SetRaycastTarget(false);
        label(*child("Name Text", name->GetTransform(), {0, 0}, {1, 1}, {0, 2}, {0, 0}), Skills::UI::SkillIcons::Name(skills[i].id), 26)
            ->SetColor(Color::FromHex(0xFFF4DC));
        auto* skillButton = object->AddComponent<Skills::UI::SkillButton>();
        skillButton->skillId = skills[i].id;
        skillButton->button = button;
        skillButton->skillIconImage = icon;
        skillButton->cooldownCoverImage = cover;
        skillButton->activeColor = Color::FromHex(0xFFE07A);
        skillButton->key = skills[i].keyCode;
        skillButton->gamepadButton = Engine::GamepadSkillButton(i);
    }
}

/// A railway across the road and its train, waiting far off on its side until the trigger. It sets off
/// when the convoy crosses the trigger line and, at the convoy's cruising speed, reaches the road as the
/// convoy's column is on the rails (TrainStartDistance, and a trigger 14 units before the rails);
/// slowing the convoy down or speeding it up lets the train pass ahead of it or behind it. The rails'
/// warning blinks from the start until the train has passed the road.
void BuildTrain(const TrainDescription& description, LevelRunRecord& record) {
    Engine::Mesh rails;
    const float y = description.y;
    rails.AddQuad({0, y}, {40.0f, 1.6f}, Color::FromHex(0x6E5A44));
    for (float x = -20.0f; x < 20.0f; x += 0.7f) rails.AddQuad({x, y}, {0.25f, 1.8f}, Color::FromHex(0x4A3A2A));
    for (float dy : {-0.45f, 0.45f}) rails.AddQuad({0, y + dy}, {40.0f, 0.12f}, Color::FromHex(0xB8B8B8));
    SceneObject* railway = RoadScenery::MakeSprite("Railway", Sprite::FromMesh(std::move(rails), "railway " + std::to_string(y)), {0, 0, 0}, "Background", 3);
    ActivateObjectsLevelAction* action = BuildTrigger("Train Trigger", description.triggerY);
    const Engine::ObjectTemplate* trainTemplate = Engine::ObjectTemplates::Find(ActorTemplateNames::Train);
    if (!trainTemplate) return;
    SceneObject& train = Engine::Instantiate(*trainTemplate);
    const bool fromRight = description.side == TrainSide::Right;
    const float side = fromRight ? 1.0f : -1.0f;
    train.GetTransform().SetPosition({0, y, 0});
    if (fromRight) {
        // Mirrored in x, so its locomotive leads to the left; it runs backwards along its own x axis,
        // and its crossing points lie to its left.
        train.GetTransform().SetLocalScale({-1, 1, 1});
    }
    // Its body's front waits TrainStartDistance off the middle of the road, whichever way the body
    // lies about the train's origin on that side; the hazard ends once the whole body has left the road.
    auto* hazard = train.GetComponent<Hazards::Train>();
    float front = 0.0f, length = 0.0f;
    if (const Engine::BoxCollider2D* box = hazard ? hazard->trainBoxCollider2D.Get() : nullptr) {
        const Engine::Bounds2D bounds = box->Bounds();
        front = fromRight ? -bounds.min.x : bounds.max.x;
        length = bounds.max.x - bounds.min.x;
    }
    const float start = TrainStartDistance + front;
    train.GetTransform().SetPosition({side * start, y, 0});
    if (hazard) {
        if (fromRight) hazard->speed = -hazard->speed;
        hazard->distanceToHideWarning = -side * (TrainStartDistance + RoadHalfWidth + length);
        hazard->distanceToDeactivate = -side * (TrainStartDistance + RoadHalfWidth + length + 20.0f);
    }
    action->objectsToActivate.emplace_back(&train);

    // The warning: a lamp at each verge and a striped band across the road, on the rails.
    auto* warning = railway->AddComponent<Hazards::RailWarning>();
    warning->train = hazard;
    warning->railY = y;
    record.railWarnings.emplace_back(warning);
    Engine::Mesh band;
    for (float x = -RoadHalfWidth; x < RoadHalfWidth; x += 0.8f) {
        band.AddQuad({x + 0.2f, y}, {0.4f, 1.5f}, Color(0.95f, 0.15f, 0.1f, 0.55f));
        band.AddQuad({x + 0.6f, y}, {0.4f, 1.5f}, Color(1.0f, 0.85f, 0.2f, 0.55f));
    }
    SceneObject* stripes = RoadScenery::MakeSprite("Rail Warning Band", Sprite::FromMesh(std::move(band), "rail band " + std::to_string(y)), {0, 0, 0}, "Background", 4);
    warning->lights.emplace_back(stripes->GetComponent<Engine::SpriteRenderer>());
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 at{side * (RoadHalfWidth + 0.7f), y + 1.3f, 0};
        RoadScenery::MakeSprite("Rail Lamp Post", Sprite::FromShape(ShapeKind::Rectangle, {0.18f, 1.1f}, Color::FromHex(0x2A2420)), at - glm::vec3(0, 0.55f, 0), "Background", 5);
        SceneObject* lamp = RoadScenery::MakeSprite("Rail Lamp", Sprite::FromShape(ShapeKind::Ellipse, {0.7f, 0.7f}, Color::FromHex(0xFF3B1F), 20), at, "Background", 6);
        warning->lights.emplace_back(lamp->GetComponent<Engine::SpriteRenderer>());
    }
}

void BuildLevel(const std::string& name, const LevelDescription& description) {
    auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>();
    if (!service) {
        Engine::Log::Error("Level: the game services are not registered; nothing to play");
        return;
    }

    // What a driver of the window waits for before it plays.
    Engine::Log::Debug("level '" + name + "' built");
    // The registry and the skills first (execution order -1), then everything that finds them.
    SceneObject* levelObject = SceneObject::Create("Level");
    auto* level = levelObject->AddComponent<LevelController>();
    level->skillController = levelObject->AddComponent<Skills::SkillController>();
    auto* numbers = levelObject->AddComponent<DamageNumbers::DamageNumberController>();
    numbers->damageNumberDisplayTemplate = Engine::ObjectTemplates::Find(ActorTemplateNames::DamageNumber);
    auto* record = levelObject->AddComponent<LevelRunRecord>();
    record->SetLevel(name, description.wagons.size());
    // What the shop sold goes on the actors once they are set up.
    levelObject->AddComponent<ShopLoadout>()->shop = Services::Shop::Shop::Load();
    // The interface next: the off-screen targets of the actors below register with its controller.
    UI::GameInterface interface = UI::BuildGameInterface();

    // The rig follows the cowboy in the actors' plane (the off-screen indicators point from it, so it
    // must not stand back in depth); the camera stands back below the shaking container.
    SceneObject* rig = SceneObject::Create("Camera Rig");
    SceneObject* shake = SceneObject::Create("Shake", &rig->GetTransform());
    SceneObject* cameraObject = SceneObject::Create("Camera", &shake->GetTransform());
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographicHalfWidth(ViewHalfWidth);
    camera->SetBackgroundColor(Color::FromHex(0xD8B67A));
    camera->SetLetterboxColor(Color::FromHex(0x2B2118));
    rig->AddComponent<Camera::LevelCamera>()->shakeContainerTransform = &shake->GetTransform();

    RoadScenery::BuildRoad(description.finishLine, 30.0f, 4.0f);
    SceneObject* finish = RoadScenery::BuildFinish(description.finishLine);

    for (const EnemyGroupDescription& group : description.enemyGroups) {
        ActivateObjectsLevelAction* action = BuildTrigger("Wave Trigger " + group.enemyId, group.triggerY);
        const Engine::ObjectTemplate* enemyTemplate = Engine::ObjectTemplates::Find(group.enemyId);
        if (!enemyTemplate) {
            Engine::Log::Error("Level: no enemy template named '" + group.enemyId + "'");
            continue;
        }
        for (const glm::vec2& at : group.positions) {
            SceneObject& enemy = Engine::Instantiate(*enemyTemplate);
            enemy.GetTransform().SetPosition({at.x, at.y, 0});
            action->objectsToActivate.emplace_back(&enemy);
            if (auto* entity = enemy.GetComponent<Entities::Enemies::EnemyEntity>()) {
                record->Watch(*entity);
                record->enemies.emplace_back(entity);
                AttachHealthBar(enemy, entity->Health(), 1.1f);
                // The enemy switches its indicator off when it dies.
                entity->offscreenTarget = AddOffscreenTarget(enemy, false);
            }
        }
    }
    for (const TrainDescription& train : description.trains) BuildTrain(train, *record);

    for (const PickupDescription& pickup : description.pickups) {
        const char* name = pickup.pickupType == PickupType::ConvoyHealth ? ActorTemplateNames::RepairPickup : ActorTemplateNames::CoinsPickup;
        const Engine::ObjectTemplate* pickupTemplate = Engine::ObjectTemplates::Find(name);
        if (!pickupTemplate) continue;
        SceneObject& object = Engine::Instantiate(*pickupTemplate);
        object.GetTransform().SetPosition({pickup.position.x, pickup.position.y, 0});
        if (auto* component = object.GetComponent<Pickups::Pickup>()) {
            component->pickupType = pickup.pickupType;
            component->pickupValue = pickup.pickupValue;
            record->pickups.emplace_back(component);
        }
    }

    Entities::Convoy::ConvoyEntity* convoy = nullptr;
    if (const Engine::ObjectTemplate* convoyTemplate = Engine::ObjectTemplates::Find(ActorTemplateNames::Convoy)) {
        SceneObject& convoyObject = Engine::Instantiate(*convoyTemplate);
        convoy = convoyObject.GetComponent<Entities::Convoy::ConvoyEntity>();
        convoy->convoyWinPositionTransform = &finish->GetTransform();
        // The level's column replaces the template's own.
        for (auto& wagon : convoy->wagons)
            if (Entities::Convoy::Wagon* old = wagon.Get()) {
                old->GetSceneObject().SetActive(false);
                Engine::Destroy(&old->GetSceneObject());
            }
        convoy->wagons.clear();
        // The level's own column, then the wagons a won level's perks added, behind it.
        std::vector<WagonType> column = description.wagons;
        const auto& carried = Services::Campaign::CampaignRun::CarriedWagons();
        column.insert(column.end(), carried.begin(), carried.end());
        for (WagonType type : column) {
            const char* name = type == WagonType::Carbine ? ActorTemplateNames::CarbineWagon
                               : type == WagonType::Goods ? ActorTemplateNames::GoodsWagon
                                                          : ActorTemplateNames::DustwainWagon;
            if (const Engine::ObjectTemplate* wagonTemplate = Engine::ObjectTemplates::Find(name)) {
                SceneObject& wagon = Engine::Instantiate(*wagonTemplate, convoy->wagonContainer.Get());
                convoy->wagons.emplace_back(wagon.GetComponent<Entities::Convoy::Wagon>());
            }
        }
        if (!convoy->wagons.empty() && convoy->wagons.front().Get()) AddOffscreenTarget(convoy->wagons.front()->GetSceneObject(), true);
    }

    interface.offscreenIndicatorController->SetCameraRig(&rig->GetTransform());
    interface.levelStateDisplay->Bind(*level, level->EnemyCount(), level->IsHazardActive());
    interface.levelUpPopup->SetHasCarbineWagon([] {
        auto* current = Common::ServiceLocator::Get<LevelController>();
        auto* column = current ? current->ConvoyEntity() : nullptr;
        return column && column->HasCarbineWagon();
    });
    if (interface.skillBarSlot) BuildSkillButtons(*interface.skillBarSlot);
    record->gameInterface = interface;

    if (const Engine::ObjectTemplate* cowboyTemplate = Engine::ObjectTemplates::Find(ActorTemplateNames::Cowboy)) {
        SceneObject& cowboy = Engine::Instantiate(*cowboyTemplate);
        cowboy.GetTransform().SetPosition({2.4f, -1.0f, 0});
        if (auto* input = cowboy.GetComponent<Entities::Cowboy::CowboyInput>()) input->joystickUI = BuildJoystick(interface.canvas->GetTransform());
    }
    // A win goes on to the campaign's next level (the last one plays again); other scenes reload.
    const std::string next = Services::Campaign::Campaign::NextLevel(name);
    if (interface.winPopup && !next.empty())
        interface.winPopup->SetNextLevel(next, next == name ? "PLAY AGAIN" : "NEXT: " + Services::Campaign::Campaign::DisplayName(next));
}

}  // namespace

// Builds four rectangles and hands them to a JoystickUI: a wide area for presses, the visible
// base, the knob inside it and a tiny marker for the knob's limit. The objects belong to the scene
// under `root`; the returned pointer is for wiring only.
Emberly::Joystick::JoystickUI* BuildJoystick(Engine::Transform& root) {
    auto rect = [](const char* name, Engine::Transform& parent, glm::vec2 anchor, glm::vec2 anchorMax, glm::vec2 at, glm::vec2 size) {
        SceneObject* object = SceneObject::Create(name, &parent);
        auto* r = object->AddComponent<Engine::InterfaceRect>();
        r->Set(anchor, anchorMax, {0.5f, 0.5f}, at, size);
        return r;
    };
    // The anchors run from the bottom left corner to the full width and half the height. With a
    // size of zero the rectangle matches that region exactly, whatever the size of `root`.
    Engine::InterfaceRect* area = rect("Joystick Area", root, {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
    area->GetTransform().SetSiblingIndex(0);  // under the HUD: the skill buttons take their own presses
    // Anchored to the middle of the bottom edge, then moved 200 units left and 420 up.
    Engine::InterfaceRect* control = rect("Joystick Base", root, {0.5f, 0}, {0.5f, 0}, {-200, 420}, {300, 300});
    auto* base = control->GetSceneObject().AddComponent<Engine::Image>();
    base->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, Color::White(), 48));
    base->SetColor(Color(1, 1, 1, 0.5f));
    // The base and the knob are only drawn. A press on either must fall through to the area
    // beneath them.
    base->SetRaycastTarget(false);
    auto* group = control->GetSceneObject().AddComponent<Engine::InterfaceGroup>();
    Engine::InterfaceRect* handle = rect("Joystick Knob", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
    auto* knob = handle->GetSceneObject().AddComponent<Engine::Image>();
    knob->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, Color::FromHex(0x3B2410), 32));
    knob->SetRaycastTarget(false);
    // A marker 150 units to the right of the base's centre, which is half of its width of 300 and
    // so lies on the rim of the circle. If the base is resized, this offset has to change with it.
    Engine::InterfaceRect* limit = rect("Joystick Rim", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {1, 1});
    SceneObject* joystickObject = SceneObject::Create("Joystick", &root);
    auto* joystick = joystickObject->AddComponent<Emberly::Joystick::JoystickUI>();
    joystick->_area = area;
    joystick->_control = control;
    joystick->_controlGroup = group;
    joystick->_handle = handle;
    joystick->_handleLimit = limit;
    joystick->_activeAlpha = 0.5f;
    return joystick;
}

void RegisterLevelScene(const std::string& name, const LevelDescription& description) {
    const LevelDescription* kept = &description;
    Engine::SceneLoader::Register(name, [kept, name](Engine::Scene&) { BuildLevel(name, *kept); });
}

}  // namespace Orbelle::Dustwain::Gameplay::Level
