#pragma once
// Scene-test helpers for the level actors: settings from the shipped asset with changes, the
// services and the level controller registered, the content's physics layer matrix applied, a
// journal of the bus events the actors raise, a plain entity of any kind, and builders of bodies,
// detectors and projectiles placed on the game's layers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Camera/CameraShakeEvent.h"
#include "game/Gameplay/Constants/PhysicsLayers.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Gameplay/Entities/EntityDetector.h"
#include "game/Gameplay/HealthSystem/ShowDamageNumberEvent.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Skills/SkillActiveStateChangedEvent.h"
#include "game/Services/Currency/CurrencyChangedEvent.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Settings/SettingsLoader.h"
#include "game/Services/Stats/StatsService.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace ActorsTests {

namespace Entities = Orbelle::Dustwain::Gameplay::Entities;
namespace HealthSystem = Orbelle::Dustwain::Gameplay::HealthSystem;
namespace Level = Orbelle::Dustwain::Gameplay::Level;
namespace Settings = Orbelle::Dustwain::Services::Settings;
namespace Skills = Orbelle::Dustwain::Gameplay::Skills;
using Orbelle::Common::ServiceLocator;
using Orbelle::Dustwain::Gameplay::Constants::PhysicsLayers;
using Entities::EntityType;

/// The content folder of the source tree.
inline std::filesystem::path SourceContent() { return std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content"; }

/// An entity of a kind chosen by the test that counts its deaths.
class TestEntity : public Entities::Entity {
public:
    // The type is written with its namespace because inside this class the plain name EntityType
    // means the override below.
    explicit TestEntity(Entities::EntityType type) : m_type(type) {}
    Entities::EntityType EntityType() const override { return m_type; }
    // The base handling runs first, so the count rises only once it has returned. It counts calls:
    // a second call for the same entity makes it 2.
    void ProcessDeath() override {
        Entity::ProcessDeath();
        ++deaths;
    }
    int deaths = 0;

private:
    Entities::EntityType m_type;
};

/// Every bus event the actors raise, one line each, in order.
class BusJournal {
public:
    // The bus is given delegates bound to this object, so the journal hears events only from here
    // until its destructor, and must stay at the same address meanwhile.
    BusJournal() {
        auto& bus = Relaywork::EventManager::Instance();
        bus.AddListener<HealthSystem::ShowDamageNumberEvent>(Engine::MakeDelegate(this, &BusJournal::OnNumber));
        bus.AddListener<Orbelle::Dustwain::Services::Experience::PopupRequestEvent>(Engine::MakeDelegate(this, &BusJournal::OnPopup));
        bus.AddListener<Skills::SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnSkill));
        bus.AddListener<Orbelle::Dustwain::Services::Currency::CurrencyChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnCurrency));
    }
    // Delegates built from the same object and method stand for the ones added in the constructor.
    // A listener added there needs its counterpart here, or the bus would go on calling a
    // destroyed journal.
    ~BusJournal() {
        auto& bus = Relaywork::EventManager::Instance();
        bus.RemoveListener<HealthSystem::ShowDamageNumberEvent>(Engine::MakeDelegate(this, &BusJournal::OnNumber));
        bus.RemoveListener<Orbelle::Dustwain::Services::Experience::PopupRequestEvent>(Engine::MakeDelegate(this, &BusJournal::OnPopup));
        bus.RemoveListener<Skills::SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnSkill));
        bus.RemoveListener<Orbelle::Dustwain::Services::Currency::CurrencyChangedEvent>(Engine::MakeDelegate(this, &BusJournal::OnCurrency));
    }
    // A copy would not be registered on the bus, yet its destructor would try to remove listeners.
    BusJournal(const BusJournal&) = delete;
    BusJournal& operator=(const BusJournal&) = delete;

    /// The lines so far, emptying the journal.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping with an empty vector hands over the lines and leaves the journal empty in one
        // step. The numbers vector is not touched, so damage events go on piling up there across
        // calls.
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
    // The whole events, for tests that need more than the damage value written to the line.
    std::vector<HealthSystem::ShowDamageNumberEvent> numbers;

private:
    void OnNumber(const HealthSystem::ShowDamageNumberEvent& e) {
        numbers.push_back(e);
        // A damage of 25 is written as "Number 25"; tests compare these strings, so changing the
        // wording breaks their expectations.
        lines.push_back("Number " + std::to_string(e.Damage()));
    }
    void OnPopup(const Orbelle::Dustwain::Services::Experience::PopupRequestEvent& e) {
        lines.push_back(std::string("Popup ") + Engine::ToString(e.PopupId()));
    }
    void OnSkill(const Skills::SkillActiveStateChangedEvent& e) {
        // The state is part of the line, so switching a skill on and off again leaves two
        // different entries in order.
        lines.push_back(std::string("Skill ") + Engine::ToString(e.SkillId()) + (e.IsActive() ? " on" : " off"));
    }
    void OnCurrency(const Orbelle::Dustwain::Services::Currency::CurrencyChangedEvent& e) {
        lines.push_back("Coins " + std::to_string(e.Amount()));
    }
};

class ActorsTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void SetUp() override {
        Engine::Resources::SetContentRoot(SourceContent());
        PhysicsLayers::LoadMatrix(SourceContent() / PhysicsLayers::MatrixAsset);
    }
    void TearDown() override { engineScope.End(); }

    /// The shipped root settings asset, to be changed before RegisterSettings.
    static Engine::Json ShippedSettings() {
        return Engine::LoadJsonFile(SourceContent() / Settings::SettingsLoader::GameSettingsAsset);
    }
    /// Registers a GameSettingsService and a CurrencyService over `document`.
    const Settings::GameSettings& RegisterSettings(const Engine::Json& document) {
        m_settings.push_back(std::make_unique<Settings::GameSettings>(Settings::SettingsLoader::ReadGameSettings(document, "test.json")));
        auto* holder = Engine::SceneObject::Create("Services");
        auto* service = holder->AddComponent<Settings::GameSettingsService>(*m_settings.back());
        ServiceLocator::Add<Settings::GameSettingsService>(service);
        m_currency = std::make_unique<Orbelle::Dustwain::Services::Currency::CurrencyService>(*service);
        ServiceLocator::Add<Orbelle::Dustwain::Services::Currency::CurrencyService>(m_currency.get());
        m_experience = std::make_unique<Orbelle::Dustwain::Services::Experience::ExperienceService>(*service);
        ServiceLocator::Add<Orbelle::Dustwain::Services::Experience::ExperienceService>(m_experience.get());
        return *m_settings.back();
    }
    /// Registers a stats service (the run's modifiers), for tests of totals raised before an actor exists.
    Orbelle::Dustwain::Services::Stats::StatsService& RegisterStats() {
        m_stats = std::make_unique<Orbelle::Dustwain::Services::Stats::StatsService>();
        ServiceLocator::Add<Orbelle::Dustwain::Services::Stats::StatsService>(m_stats.get());
        return *m_stats;
    }
    /// A level controller on its own object.
    static Level::LevelController& MakeLevel() {
        return *Engine::SceneObject::Create("Level")->AddComponent<Level::LevelController>();
    }

    /// An entity of `type` at `position` with health `maxHealth` (0: left uninitialized), a body on its
    /// kind's layer, a circle collider of `radius` and, when asked, a movement.
    static TestEntity& MakeEntity(const std::string& name, EntityType type, glm::vec2 position, std::int32_t maxHealth = 100,
                                  float radius = 0.5f, bool withMovement = true) {
        Engine::World::Batch batch;  // wired before any handler runs, as an instantiated template is
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        // The layer follows from the kind, so the loaded matrix decides what this entity touches,
        // as it does in the game.
        object->SetLayer(PhysicsLayers::EntityLayer(type));
        object->GetTransform().SetPosition(glm::vec3(position, 0.0f));
        auto* body = object->AddComponent<Engine::Body2D>();
        // A kinematic body is not moved by forces or gravity, so the entity stays put unless code
        // moves it.
        body->SetBodyType(Engine::BodyType2D::Kinematic);
        object->AddComponent<Engine::CircleCollider2D>()->SetRadius(radius);
        auto* health = object->AddComponent<HealthSystem::Health>();
        health->Initialize(maxHealth);
        auto* entity = object->AddComponent<TestEntity>(type);
        // The links a template would carry are set by hand here and below. They must be in place
        // before the batch ends, as handlers may use them.
        entity->health = health;
        if (withMovement) {
            auto* movement = object->AddComponent<Entities::EntityMovement>();
            // The movement drives the very body created above. Without a movement, the entity's
            // entityMovement keeps its default value.
            movement->entityRigidbody2D = body;
            entity->entityMovement = movement;
        }
        return *entity;
    }
    /// A detector of `radius` for `targets` on a child of `owner` (or a root at `position`).
    static Entities::EntityDetector& MakeDetector(EntityType targets, float radius, Engine::Transform* owner = nullptr,
                                                  glm::vec2 position = {0, 0}) {
        // Holds handlers back until the collider, the target kind and the radius are set, as in
        // MakeEntity.
        Engine::World::Batch batch;
        Engine::SceneObject* object = Engine::SceneObject::Create("Detector", owner);
        // The layer depends on the kind being looked for, not on the owner's kind.
        object->SetLayer(PhysicsLayers::DetectorLayer(targets));
        // The position counts only for a detector without an owner; with one, the argument is
        // ignored.
        if (!owner) object->GetTransform().SetPosition(glm::vec3(position, 0.0f));
        auto* circle = object->AddComponent<Engine::CircleCollider2D>();
        // A trigger reports overlaps without pushing bodies apart.
        circle->SetIsTrigger(true);
        auto* detector = object->AddComponent<Entities::EntityDetector>();
        detector->detectorCircleCollider2D = circle;
        detector->targetEntityType = targets;
        // The radius goes through the detector rather than straight to the circle, and comes after
        // the circle has been assigned to it.
        detector->SetRadius(radius);
        return *detector;
    }

    /// A knockback record read from JSON, as the settings asset holds them.
    static Settings::KnockbackSettings Knockback(float force, float duration) {
        // Going through the loader applies the same reading rules as the real asset, so the keys
        // must match those it expects. The name "test.json" is only a label; no file is opened.
        Engine::Json json = {{"force", force}, {"duration", duration}};
        Engine::JsonReader reader(json, "test.json");
        return Settings::SettingsLoader::ReadKnockbackSettings(reader);
    }
    /// A camera shake record read from JSON.
    static Settings::CameraShakeSettings Shake(bool isEnabled, float strength, float frequency, float duration, bool isConstant) {
        Engine::Json json = {{"isEnabled", isEnabled}, {"strength", strength}, {"frequency", frequency}, {"duration", duration}, {"isConstant", isConstant}};
        Engine::JsonReader reader(json, "test.json");
        return Settings::SettingsLoader::ReadCameraShakeSettings(reader);
    }

    // A frame is 1/60 s, so Step(30) covers half a second. StepSeconds relies on this and rounds
    // to the nearest frame: 0.33 s gives 19.8, plus 0.5 is 20.3, cut to 20 frames. Less than half
    // a frame runs none.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    /// Frames for `seconds` of frame time at 60 frames per second.
    static void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

private:
    std::vector<std::unique_ptr<Settings::GameSettings>> m_settings;
    std::unique_ptr<Orbelle::Dustwain::Services::Currency::CurrencyService> m_currency;
    std::unique_ptr<Orbelle::Dustwain::Services::Experience::ExperienceService> m_experience;
    std::unique_ptr<Orbelle::Dustwain::Services::Stats::StatsService> m_stats;
};

}  // namespace ActorsTests
