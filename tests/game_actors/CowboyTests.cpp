// The cowboy: keys over the joystick, full speed in any deflection, speed with the stat and frenzy,
// the horses; and his attack: volleys in a row across the line of fire, stats, interval with frenzy,
// the shot shake and the attack-range stat.
#include "ConvoyTestSupport.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/input/VirtualControls.h"
#include "engine/platform/Screen.h"
#include "game/Gameplay/Entities/Cowboy/CowboyAttackController.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntityVisuals.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEquipmentVisuals.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Gameplay/Entities/Cowboy/CowboyInput.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Plugins/Joystick/JoystickUI.h"
#include "engine/input/Gamepad.h"
#include "game/Services/Stats/StatChangedEvent.h"
#include "game/Services/Stats/StatsService.h"

namespace ActorsTests {
namespace {

namespace Cowboy = Orbelle::Dustwain::Gameplay::Entities::Cowboy;
using Orbelle::Dustwain::Gameplay::Projectiles::Projectile;
using Orbelle::Dustwain::Services::Stats::StatChangedEvent;
using Orbelle::Dustwain::Services::Stats::StatId;

// The float is the stat's whole total, not an increment: raising 2 and later 0 takes the bonus
// away again. It goes straight to the event bus, so a listener has it when the call returns and a
// test needs no Step before checking.
void RaiseStat(StatId id, float total) { Relaywork::EventManager::Instance().Raise(StatChangedEvent(id, total)); }
void RaiseFrenzy(bool active) {
    Relaywork::EventManager::Instance().Raise(Skills::SkillActiveStateChangedEvent(Skills::SkillId::Frenzy, active));
}

/// The projectiles in flight, oldest first.
std::vector<Projectile*> Shots() {
    // Walks the scene's roots only, so a projectile parented under another object would be missed.
    // Those already marked for destruction are skipped, as they stay in the scene for a while. The
    // volley test pairs the result by index with its expected offsets and so depends on the order
    // of the roots.
    std::vector<Projectile*> out;
    Engine::Scene& scene = Engine::World::Instance().ActiveScene();
    for (int i = 0; i < scene.RootCount(); ++i)
        if (auto* p = scene.GetRoot(i).GetComponent<Projectile>(); p && !scene.GetRoot(i).IsDestroyPending()) out.push_back(p);
    return out;
}

// Fixture for a cowboy built from adjusted settings. UseCowboy has to run before SpawnCowboy,
// since it registers the template that SpawnCowboy looks up and dereferences.
class CowboyTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        Engine::Input::Reset();
        Engine::Resources::SetContentRoot(SourceContent());
    }
    // Input, the event system and the virtual controls are reached through static calls and
    // outlive a test, so a key or touch left held here would otherwise steer the cowboy of the
    // next one.
    void TearDown() override {
        ActorsTest::TearDown();
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        Engine::VirtualControls::Reset();
    }
    /// Settings with this cowboy; the shot shake is disabled unless asked.
    void UseCowboy(float speed, float attackInterval, float range, float frenzySpeed = 1.5f, float frenzyInterval = 2.0f) {
        // Starts from the shipped document and overwrites just the values the tests calculate
        // with; whatever is not set below still comes from the shipped content.
        Engine::Json document = ShippedSettings();
        auto& cowboy = document["cowboySettingsData"];
        cowboy["speed"] = speed;
        // Despite its key this is an interval in seconds: 1.0 gives a volley about every 60
        // frames, and a smaller number fires faster.
        cowboy["attackSpeed"] = attackInterval;
        cowboy["attackRange"] = range;
        // The expected damages and shot velocities further down are worked out from these two
        // tens, so changing either means changing those numbers as well.
        cowboy["projectileSettingsData"]["damage"] = 10;
        cowboy["projectileSettingsData"]["speed"] = 10.0f;
        auto& frenzy = document["skillSettings"]["frenzySkillSettingsData"];
        frenzy["cowboySpeedMultiplier"] = frenzySpeed;
        // Multiplies the interval, not the rate: 0.5 makes him shoot twice as often, while the
        // default of 2 would slow him down.
        frenzy["cowboyAttackSpeedMultiplier"] = frenzyInterval;
        RegisterSettings(document);
        Orbelle::Dustwain::Gameplay::Templates::RegisterActorTemplates();
        level = &MakeLevel();
    }
    // The reference is good until the object is destroyed. Tests that spawn several cowboys
    // destroy the earlier one and step before making the next.
    Cowboy::CowboyEntity& SpawnCowboy(glm::vec2 at) {
        Engine::SceneObject& object = Engine::Instantiate(*Engine::ObjectTemplates::Find("Cowboy"));
        object.GetTransform().SetPosition(glm::vec3(at, 0.0f));
        return *object.GetComponent<Cowboy::CowboyEntity>();
    }
    // Only queues the event, so the key counts from a later Step on, and it stays held until
    // Release is queued and stepped too.
    static void Press(Engine::Key key) { Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(key)); }
    static void Release(Engine::Key key) { Engine::Input::Enqueue(Engine::InputEvent::KeyReleased(key)); }
    // Null until UseCowboy has made the level.
    Level::LevelController* level = nullptr;
};

/// A joystick on a canvas whose base sits at (300, 400) with a rim of 100 pixels.
Emberly::Joystick::JoystickUI& MakeJoystick() {
    Engine::Screen::SetSize(1080, 1920);
    // Each rect is centred on its position through the fixed (0.5, 0.5), which is why a control
    // placed at (300, 400) has its middle, and not a corner, there.
    auto rect = [](const char* name, Engine::Transform& parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pos, glm::vec2 size) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, &parent);
        auto* r = object->AddComponent<Engine::InterfaceRect>();
        r->Set(aMin, aMax, {0.5f, 0.5f}, pos, size);
        return r;
    };
    Engine::SceneObject* canvas = Engine::SceneObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    // Stretched by its anchors over the full width and the lower half of the screen, 1080 by 960
    // pixels, so the touches at (300, 400) begin inside it.
    auto* area = rect("Area", canvas->GetTransform(), {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
    auto* control = rect("Control", canvas->GetTransform(), {0, 0}, {0, 0}, {300, 400}, {200, 200});
    control->GetSceneObject().AddComponent<Engine::Image>();
    auto* group = control->GetSceneObject().AddComponent<Engine::InterfaceGroup>();
    auto* handle = rect("Handle", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    handle->GetSceneObject().AddComponent<Engine::Image>();
    // Its distance from the middle of the control sets the rim: 100 pixels to the right, so a knob
    // at x 310 is deflected by 0.1 and one at x 400 by 1.0.
    auto* limit = rect("Limit", control->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {1, 1});
    // The component is added first and its references are filled in by hand afterwards, so no Step
    // may run before this function has returned.
    auto* joystick = Engine::SceneObject::Create("Joystick", &canvas->GetTransform())->AddComponent<Emberly::Joystick::JoystickUI>();
    joystick->_area = area;
    joystick->_control = control;
    joystick->_controlGroup = group;
    joystick->_handle = handle;
    joystick->_handleLimit = limit;
    joystick->_stickToPointer = false;
    return *joystick;
}

TEST_F(CowboyTest, KeysWinOverTheJoystickAndAnyDeflectionRidesAtFullSpeed) {
    UseCowboy(6.0f, 1.0f, 3.0f);
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    auto& joystick = MakeJoystick();
    cowboy.cowboyInput->joystickUI = &joystick;
    Step(2);
    const struct {
        glm::vec2 touch;  // joystick knob position
    } deflections[] = {{{310, 400}}, {{400, 400}}};  // 0.1 and 1.0 of the rim, both to the right
    // Lands exactly on the middle, so the press itself has no deflection. It gets its own Step
    // before the moves, which must carry the same touch id 1.
    Engine::Input::Enqueue(Engine::InputEvent::Touch(Engine::InputEventType::TouchDown, 1, {300, 400}));
    Step();
    for (const auto& d : deflections) {
        Engine::Input::Enqueue(Engine::InputEvent::Touch(Engine::InputEventType::TouchMove, 1, d.touch));
        Step(2);
        // Shows that the touch reached the joystick, so a wrong speed below is the cowboy's doing
        // and not a lost touch.
        ASSERT_GT(joystick.Value().x, 0.0f);
        // A tenth of the rim already gives the full 6, where scaling by the deflection would give
        // 0.6.
        EXPECT_NEAR(cowboy.EntityMovement()->Velocity().x, 6.0f, 1e-4f) << d.touch.x;
        EXPECT_NEAR(cowboy.EntityMovement()->Velocity().y, 0.0f, 1e-4f);
    }
    // The finger still holds the joystick fully to the right. With the two inputs added together x
    // would not be 0, so this tells replacing from blending.
    Press(Engine::Key::W);
    Step(2);
    EXPECT_NEAR(cowboy.EntityMovement()->Velocity().x, 0.0f, 1e-4f);  // straight up while the key is held
    EXPECT_NEAR(cowboy.EntityMovement()->Velocity().y, 6.0f, 1e-4f);
    Release(Engine::Key::W);
    Step(2);
    EXPECT_NEAR(cowboy.EntityMovement()->Velocity().x, 6.0f, 1e-4f);  // back to the joystick
    Engine::Input::Enqueue(Engine::InputEvent::Touch(Engine::InputEventType::TouchUp, 1, {400, 400}));
    Step(2);
    // Compared exactly, not with a tolerance: the velocity is set to zero and does not fade out.
    EXPECT_EQ(cowboy.EntityMovement()->Velocity(), glm::vec2(0.0f));  // no input stops him at once
}

// A held key wins over a gamepad's stick, and a pushed stick over the on-screen joystick.
TEST_F(CowboyTest, KeysWinOverTheGamepadStickAndTheStickOverTheJoystick) {
    UseCowboy(6.0f, 1.0f, 3.0f);
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    auto& joystick = MakeJoystick();
    cowboy.cowboyInput->joystickUI = &joystick;
    Step(2);
    using Engine::InputEvent;
    using Engine::InputEventType;
    // An axis keeps its last value until another event changes it, so the stick stays pushed over
    // the following steps. The id 7 has to match the gamepad added below.
    const auto stickX = [](float x) {
        Engine::Input::Enqueue(InputEvent::Gamepad(InputEventType::GamepadAxis, 7, static_cast<std::int32_t>(Engine::GamepadAxis::LeftX), x));
    };
    Engine::Input::Enqueue(InputEvent::Gamepad(InputEventType::GamepadAdded, 7));
    Engine::Input::Enqueue(InputEvent::Touch(InputEventType::TouchDown, 1, {300, 400}));
    Step();
    // Joystick and stick point along different axes on purpose: x can become -6 only through the
    // stick, since the joystick alone would leave x at 0.
    Engine::Input::Enqueue(InputEvent::Touch(InputEventType::TouchMove, 1, {300, 500}));  // joystick up
    stickX(-1.0f);                                                                        // stick left
    Step(2);
    EXPECT_NEAR(cowboy.EntityMovement()->Velocity().x, -6.0f, 1e-3f) << "the stick over the joystick";
    Press(Engine::Key::D);
    Step(2);
    EXPECT_NEAR(cowboy.EntityMovement()->Velocity().x, 6.0f, 1e-3f) << "a held key over the stick";
    Release(Engine::Key::D);
    // The touch is still held at (300, 500), so once key and stick are both at rest the joystick
    // takes over without a new press.
    stickX(0.0f);
    Step(2);
    EXPECT_NEAR(cowboy.EntityMovement()->Velocity().x, 0.0f, 1e-3f) << "the joystick once the stick rests";
    EXPECT_NEAR(cowboy.EntityMovement()->Velocity().y, 6.0f, 1e-3f);
}

TEST_F(CowboyTest, SpeedIsBasePlusTheStatTimesFrenzyAndOtherEventsChangeNothing) {
    UseCowboy(6.0f, 1.0f, 3.0f, 1.5f);
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    // The rows build on each other. Frenzy multiplies the sum, (6 + 2) * 1.5 = 12, where scaling
    // the base alone would give 11. The Slowdown row ends another skill while frenzy runs, so a
    // handler that ignored the skill id would fall back to 8.
    const struct {
        const char* name;
        std::function<void()> raise;
        float speed;
    } steps[] = {
        {"Base", [] {}, 6.0f},
        {"SpeedStat", [] { RaiseStat(StatId::CowboySpeed, 2.0f); }, 8.0f},
        {"OtherStat", [] { RaiseStat(StatId::CowboyDamage, 50.0f); }, 8.0f},
        {"Frenzy", [] { RaiseFrenzy(true); }, 12.0f},
        {"OtherSkill", [] { Relaywork::EventManager::Instance().Raise(Skills::SkillActiveStateChangedEvent(Skills::SkillId::Slowdown, false)); }, 12.0f},
        {"FrenzyEnds", [] { RaiseFrenzy(false); }, 8.0f},
    };
    for (const auto& s : steps) {
        s.raise();
        EXPECT_FLOAT_EQ(cowboy.GetSpeed(), s.speed) << s.name;
    }
    cowboy.SetEnabled(false);
    // Had he heard this total of 0, his speed would drop to the base of 6.
    RaiseStat(StatId::CowboySpeed, 0.0f);
    EXPECT_FLOAT_EQ(cowboy.GetSpeed(), 8.0f);  // not listening while disabled
}

TEST_F(CowboyTest, HitsChangeNothingAndHorsesSwitchWithTheAnimator) {
    UseCowboy(6.0f, 1.0f, 3.0f);
    BusJournal journal;
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    cowboy.Health()->Change(-100, nullptr);
    EXPECT_FALSE(cowboy.IsDead());
    EXPECT_TRUE(journal.Take().empty());
    // Spawning is enough for the level to know him; the test does not hand him over.
    EXPECT_EQ(level->CowboyEntity(), &cowboy);

    auto* visuals = cowboy.GetComponentInChildren<Cowboy::CowboyEntityVisuals>();
    ASSERT_NE(visuals, nullptr);
    Engine::SceneObject* base = cowboy.baseHorseObject.Get();
    Engine::SceneObject* stallion = cowboy.hellStallionObject.Get();
    EXPECT_EQ(cowboy.CurrentHorseObject(), base);
    EXPECT_FALSE(stallion->ActiveSelf());
    int changes = 0;
    struct Log {
        void On(Engine::SceneObject&) { ++*count; }
        int* count;
    } log{&changes};
    cowboy.ChangedHorse.Add(Engine::MakeDelegate(&log, &Log::On));
    cowboy.SetHellStallion();
    EXPECT_FALSE(base->ActiveSelf());
    EXPECT_TRUE(stallion->ActiveSelf());
    // The visuals drive whichever animator they point at, so the reference has to move with the
    // horse, or the hidden one would be animated.
    EXPECT_EQ(visuals->animator.Get(), stallion->GetComponent<Engine::Animator>());
    cowboy.SetHellStallion();  // twice: off and on again, announced again
    EXPECT_TRUE(stallion->ActiveSelf());
    EXPECT_EQ(changes, 2);
    cowboy.SetBaseHorse();
    EXPECT_TRUE(base->ActiveSelf());
    EXPECT_EQ(visuals->animator.Get(), base->GetComponent<Engine::Animator>());
}

TEST_F(CowboyTest, OutfitsDressTheHorseShownAndAnUnknownOutfitChangesNothing) {
    UseCowboy(6.0f, 1.0f, 3.0f);
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    // The outfit records come from the component settings asset and are assigned by hand;
    // TrySetEquipmentSet looks its id up in this list.
    cowboy.cowboyEquipmentSetDataCollection =
        Settings::SettingsLoader::LoadComponentSettings(SourceContent() / Settings::SettingsLoader::ComponentSettingsAsset)
            .CowboyEquipmentSetDataCollection();
    auto outfitOf = [](Engine::SceneObject* horse) { return horse->GetComponent<Cowboy::CowboyEquipmentVisuals>(); };
    // Each horse object carries its own set of outfit renderers, so dressing one leaves the other
    // as it was.
    Cowboy::CowboyEquipmentVisuals* shown = outfitOf(cowboy.baseHorseObject.Get());
    Cowboy::CowboyEquipmentVisuals* hidden = outfitOf(cowboy.hellStallionObject.Get());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(shown->hatSpriteRenderer->GetSprite()->Name(), "Cowboy/Default/Hat");

    // No record has this id, so the lookup finds nothing and the current sprites stay.
    cowboy.TrySetEquipmentSet(static_cast<Settings::CowboyEquipmentSet>(12345));
    EXPECT_EQ(shown->hatSpriteRenderer->GetSprite()->Name(), "Cowboy/Default/Hat");

    cowboy.TrySetEquipmentSet(Settings::CowboyEquipmentSet::Seven);
    EXPECT_EQ(shown->hatSpriteRenderer->GetSprite()->Name(), "Cowboy/Seven/Hat");
    EXPECT_EQ(shown->jacketBodySpriteRenderer->GetSprite()->Name(), "Cowboy/Seven/JacketBody");
    EXPECT_EQ(shown->bootsSpriteRenderer->GetSprite()->Name(), "Cowboy/Seven/Boots");
    // Both arms share the one arm sprite of the record. The size is asserted first so that the
    // loop cannot pass over an empty list.
    ASSERT_EQ(shown->jacketArmSpriteRenderers.size(), 2u);
    for (const auto& arm : shown->jacketArmSpriteRenderers) EXPECT_EQ(arm->GetSprite()->Name(), "Cowboy/Seven/JacketArm");
    EXPECT_EQ(hidden->hatSpriteRenderer->GetSprite()->Name(), "Cowboy/Default/Hat");  // under the horse not shown

    // With two records of one id, the last one dresses him.
    auto records = cowboy.cowboyEquipmentSetDataCollection;
    records.push_back(records[0]);  // Default again, after Seven
    // Has the same id as Seven but the sprites of Eight, so the hat's name tells which of the two
    // records was used.
    Engine::Json json = {{"cowboyEquipmentSet", 773882}, {"hatSprite", "Cowboy/Eight/Hat"}, {"jacketBodySprite", "Cowboy/Eight/JacketBody"},
                         {"jacketArmSprite", "Cowboy/Eight/JacketArm"}, {"bootsSprite", "Cowboy/Eight/Boots"}};
    Engine::JsonReader reader(json, "test.json");
    records.push_back(Settings::SettingsLoader::ReadCowboyEquipmentSetData(reader));
    cowboy.cowboyEquipmentSetDataCollection = records;
    // He already wears Seven, so this also needs the call to look the record up afresh and not
    // return early for an unchanged id.
    cowboy.TrySetEquipmentSet(Settings::CowboyEquipmentSet::Seven);
    EXPECT_EQ(shown->hatSpriteRenderer->GetSprite()->Name(), "Cowboy/Eight/Hat");
}

class CowboyAttackTest : public CowboyTest {
protected:
    Cowboy::CowboyAttackController& Attack(Cowboy::CowboyEntity& cowboy) { return *cowboy.GetComponent<Cowboy::CowboyAttackController>(); }
};

// The volley leaves from the gun he is drawn with, on his right when he faces right and on his left
// when he faces left (the muzzle mirrors with his art).
TEST_F(CowboyAttackTest, AVolleyIsARowAcrossTheLineOfFireCentredOnTheGunHeIsDrawnWith) {
    UseCowboy(6.0f, 1.0f, 4.0f);
    // The count is 1 plus the stat, cut down to a whole number: 1.9 gives 2.9 and so two shots,
    // where rounding would give three. The row is centred on the gun, so two shots sit half a
    // space to either side, the left one first.
    const struct {
        const char* name;
        float projectilesStat;
        std::vector<float> offsets;  // across the line of fire (+ is to the left of it)
    } cases[] = {{"One", 0.0f, {0.0f}}, {"Three", 2.0f, {1.0f, 0.0f, -1.0f}}, {"TruncatedToTwo", 1.9f, {0.5f, -0.5f}}};
    for (const auto& c : cases) {
        for (const bool facingRight : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (facingRight ? " facing right" : " facing left"));
            Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
            Cowboy::CowboyAttackController& attack = Attack(cowboy);
            attack.spaceBetweenProjectiles = 1.0f;
            cowboy.GetComponentInChildren<Cowboy::CowboyEntityVisuals>()->SetLookDirection(facingRight);
            RaiseStat(StatId::CowboyProjectiles, c.projectilesStat);
            Step();  // drawn facing that way (the visuals mirror after the frame's steps)
            // Measured before the enemy exists, so no shot has left yet. He gets no input and
            // stands still, which keeps this position valid for the volley.
            const glm::vec2 gun(attack.projectileSpawnPositionTransform->Position());
            const Engine::Transform* drawnGun = cowboy.CurrentHorseObject()->GetTransform().Find("Body/Gun");
            ASSERT_NE(drawnGun, nullptr);
            EXPECT_NEAR(gun.x, drawnGun->Position().x, 0.05f) << "the muzzle sits at the gun drawn";
            // He stands at x 0, so the sign of x alone tells on which side the gun is.
            EXPECT_EQ(gun.x > 0.0f, facingRight);
            TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {0, 3}, 1000);
            std::vector<Projectile*> shots;
            // Stops at the first frame with projectiles, so a second volley cannot mix into the
            // count.
            for (int i = 0; i < 5 && shots.empty(); ++i) {
                Step();
                shots = Shots();
            }
            ASSERT_EQ(shots.size(), c.offsets.size());
            // The line of fire runs from the gun, not from the cowboy's middle. Turning d a
            // quarter counterclockwise gives left: (0, 1) becomes (-1, 0).
            const glm::vec2 d = glm::normalize(glm::vec2(enemy.GetTransform().Position()) - gun);
            const glm::vec2 left(-d.y, d.x);
            for (std::size_t i = 0; i < shots.size(); ++i) {
                // Where it was created: the flight since then runs along d only.
                const glm::vec2 at = glm::vec2(shots[i]->GetTransform().Position()) - gun;
                EXPECT_NEAR(glm::dot(at, left), c.offsets[i], 1e-3f) << i;
                EXPECT_NEAR(glm::length(shots[i]->Velocity()), 10.0f, 1e-3f);
                // A dot product of 1 means the outer shots fly parallel to the line of fire and do
                // not converge on the enemy.
                EXPECT_NEAR(glm::dot(glm::normalize(shots[i]->Velocity()), d), 1.0f, 1e-5f);
            }
            Engine::Destroy(&cowboy.GetSceneObject());
            Engine::Destroy(&enemy.GetSceneObject());
            // Shots still in flight would be found by Shots() in the next case and spoil its
            // count; the Step after this carries out the destruction.
            for (Projectile* p : shots) Engine::Destroy(&p->GetSceneObject());
            Step();
            RaiseStat(StatId::CowboyProjectiles, 0.0f);
        }
    }
}

TEST_F(CowboyAttackTest, DamageAddsTheStatRoundedDown) {
    UseCowboy(6.0f, 1.0f, 4.0f);
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    // The sum is rounded down, not the stat: 10 - 0.5 = 9.5 gives 9, where cutting the stat to 0
    // first would leave 10. Totals replace one another, so the 2.7 is gone by the next row.
    const struct {
        float stat;
        std::int32_t damage;
    } cases[] = {{0.0f, 10}, {2.7f, 12}, {-0.5f, 9}, {-3.0f, 7}};
    for (const auto& c : cases) {
        RaiseStat(StatId::CowboyDamage, c.stat);
        EXPECT_EQ(Attack(cowboy).GetProjectileDamage(), c.damage) << c.stat;
    }
}

TEST_F(CowboyAttackTest, VolleysFollowTheIntervalWhichFrenzyScalesAtOnceAndEachRaisesTheShake) {
    UseCowboy(6.0f, 1.0f, 4.0f, 1.5f, 0.5f);
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    struct Log {
        void OnShot() { frames.push_back(Engine::Time::FrameCount()); }
        void OnShake(const Orbelle::Dustwain::Gameplay::Camera::CameraShakeEvent&) { ++shakes; }
        std::vector<std::int64_t> frames;
        int shakes = 0;
    } log;
    Attack(cowboy).Shot.Add(Engine::MakeDelegate(&log, &Log::OnShot));
    Relaywork::EventManager::Instance().AddListener<Orbelle::Dustwain::Gameplay::Camera::CameraShakeEvent>(Engine::MakeDelegate(&log, &Log::OnShake));
    MakeEntity("Enemy", EntityType::Enemy, {0, 3}, 100000, 0.5f, false);
    // With an interval of about a second, 2.5 seconds have room for three volleys, which gives two
    // gaps to measure.
    StepSeconds(2.5f);
    ASSERT_GE(log.frames.size(), 3u);
    // The interval in whole frames (60, or 61 when the summed frame times fall a hair short), plus the
    // frame in which Idle sees the target again.
    for (std::size_t i = 1; i < log.frames.size(); ++i) {
        EXPECT_GE(log.frames[i] - log.frames[i - 1], 61) << i;
        EXPECT_LE(log.frames[i] - log.frames[i - 1], 62) << i;
    }
    EXPECT_EQ(log.shakes, static_cast<int>(log.frames.size()));
    // Frenzy halves the interval being waited out, at once.
    log.frames.clear();
    // Raised while an interval is running. The log was cleared just before, so the gaps below lie
    // between frenzy volleys only.
    RaiseFrenzy(true);
    EXPECT_FLOAT_EQ(Attack(cowboy).GetAttackSpeed(), 0.5f);
    StepSeconds(2.0f);
    ASSERT_GE(log.frames.size(), 3u);
    for (std::size_t i = 1; i < log.frames.size(); ++i) {
        // Half a second is 30 frames, or 31 with the summing error, plus the one frame in Idle.
        EXPECT_GE(log.frames[i] - log.frames[i - 1], 31) << i;
        EXPECT_LE(log.frames[i] - log.frames[i - 1], 32) << i;
    }
    // The event manager outlives this test while log is a local, so a listener left behind would
    // be called on a dead object. A delegate built anew from the same object and method matches
    // the one added.
    Relaywork::EventManager::Instance().RemoveListener<Orbelle::Dustwain::Gameplay::Camera::CameraShakeEvent>(
        Engine::MakeDelegate(&log, &Log::OnShake));
}

TEST_F(CowboyAttackTest, TheRangeStatResizesTheDetectorAndNoTargetMeansNoShot) {
    // The interval is short so that half a second would hold at least one volley if either entity
    // below counted as a target.
    UseCowboy(6.0f, 0.2f, 3.0f);
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    Cowboy::CowboyAttackController& attack = Attack(cowboy);
    EXPECT_FLOAT_EQ(attack.entityDetector->detectorCircleCollider2D->Radius(), 3.0f);
    MakeEntity("Far", EntityType::Enemy, {0, 5}, 100000, 0.5f, false);
    // About 1.4 away and well within the range of 3, so only its type keeps him from shooting at
    // it.
    MakeEntity("Convoy", EntityType::Convoy, {1, 1}, 100000, 0.5f, false);
    StepSeconds(0.5f);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(attack.CurrentState(), Cowboy::AttackStates::Idle);
    // 3 + 2.5 = 5.5 now takes in the enemy at distance 5. The radius is checked before any Step,
    // so the event itself must resize the collider.
    RaiseStat(StatId::CowboyAttackRange, 2.5f);
    EXPECT_FLOAT_EQ(attack.entityDetector->detectorCircleCollider2D->Radius(), 5.5f);
    StepSeconds(0.2f);
    EXPECT_FALSE(Shots().empty());
}

// Totals raised before the cowboy exists (perks taken earlier in the run, or kept through a win's
// restart) work for him from the start, and later changes still follow.
TEST_F(CowboyAttackTest, StatTotalsRaisedBeforeHeExistsWorkForHimAndLaterChangesFollow) {
    UseCowboy(6.0f, 1.0f, 3.0f);
    // Registered before the first cowboy is spawned, as he has to pick up totals whose change
    // events he could not have heard.
    Orbelle::Dustwain::Services::Stats::StatsService& stats = RegisterStats();
    using Orbelle::Dustwain::Services::Stats::StatModifier;
    stats.AddStatModifier(StatModifier(StatId::CowboySpeed, 2.0f));
    stats.AddStatModifier(StatModifier(StatId::CowboyDamage, 2.7f));
    stats.AddStatModifier(StatModifier(StatId::CowboyProjectiles, 2.0f));
    stats.AddStatModifier(StatModifier(StatId::CowboyAttackRange, 2.5f));
    // The second pass spawns a new cowboy on the same service. He must get the same totals once: a
    // speed of 8 and not 10.
    for (const char* life : {"FirstCowboy", "CowboyOfTheReloadedLevel"}) {
        SCOPED_TRACE(life);
        Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
        Cowboy::CowboyAttackController& attack = Attack(cowboy);
        EXPECT_FLOAT_EQ(cowboy.GetSpeed(), 8.0f);
        EXPECT_EQ(attack.GetProjectileDamage(), 12);
        EXPECT_FLOAT_EQ(attack.entityDetector->detectorCircleCollider2D->Radius(), 5.5f);
        // An enemy beyond the base range but within the raised one draws a volley of three.
        TestEntity& enemy = MakeEntity("Enemy", EntityType::Enemy, {0, 5}, 100000, 0.5f, false);
        std::vector<Projectile*> shots;
        for (int i = 0; i < 5 && shots.empty(); ++i) {
            Step();
            shots = Shots();
        }
        EXPECT_EQ(shots.size(), 3u);
        for (Projectile* p : shots) EXPECT_EQ(p->Damage(), 12);
        Engine::Destroy(&cowboy.GetSceneObject());
        Engine::Destroy(&enemy.GetSceneObject());
        for (Projectile* p : shots) Engine::Destroy(&p->GetSceneObject());
        Step();
    }
    Cowboy::CowboyEntity& cowboy = SpawnCowboy({0, 0});
    // Modifiers add up in the service, and he gets the new totals: speed 6 + 3 = 9, range 3 + 1.5
    // = 4.5. Damage is 10 + 3.2, so 13; rounding each modifier down by itself would stay at 12.
    stats.AddStatModifier(StatModifier(StatId::CowboySpeed, 1.0f));
    stats.AddStatModifier(StatModifier(StatId::CowboyDamage, 0.5f));
    stats.AddStatModifier(StatModifier(StatId::CowboyAttackRange, -1.0f));
    EXPECT_FLOAT_EQ(cowboy.GetSpeed(), 9.0f);
    EXPECT_EQ(Attack(cowboy).GetProjectileDamage(), 13);
    EXPECT_FLOAT_EQ(Attack(cowboy).entityDetector->detectorCircleCollider2D->Radius(), 4.5f);
}

}  // namespace
}  // namespace ActorsTests
