// The start-up of the game and the Level1 scene built from its description: what stands where, what
// the displays are bound to, the skill keys, and the health bars over the riders.
#include "engine/input/Gamepad.h"
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Gameplay/Camera/CameraShakeEvent.h"
#include "game/Gameplay/Camera/LevelCamera.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "game/Gameplay/Entities/Convoy/CarbineWagonAttackController.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyAttackController.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/Gameplay/Entities/EntityDetector.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"
#include "game/Gameplay/Hazards/RailWarning.h"
#include "game/Gameplay/Hazards/Train.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenIndicatorDisplay.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenTarget.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Gameplay/Popups/LosePopup.h"
#include "game/Services/Experience/PopupId.h"
#include "game/Gameplay/Popups/WinPopup.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "game/Gameplay/Skills/Skill.h"
#include "game/Gameplay/Skills/SkillController.h"
#include "game/Gameplay/Skills/UI/SkillButton.h"
#include "game/Gameplay/Skills/UI/SkillIcons.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/UI/FirstRunHints.h"
#include "game/Gameplay/UI/HealthBar.h"
#include "game/Gameplay/UI/PauseButton.h"
#include "game/Gameplay/Entities/Cowboy/CowboyInput.h"
#include "game/Services/Campaign/Campaign.h"
#include "game/Services/Shop/Shop.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/GameState/GameStateService.h"
#include "game/Services/Perks/PerksService.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "game/Services/Stats/StatsService.h"
#include "game/Services/TimeScale/TimeScaleService.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace {

using Orbelle::Common::ServiceLocator;
namespace Dw = Orbelle::Dustwain;
namespace Level = Orbelle::Dustwain::Gameplay::Level;
namespace UI = Orbelle::Dustwain::Gameplay::UI;
using Dw::Gameplay::Skills::SkillId;
using Dw::Gameplay::Skills::SkillState;

// The length of a simulated frame in seconds. Waits below are written in frames, so Step(60)
// stands for one second and 60 * 8 for eight; changing this value would change the length of those
// waits.
constexpr float kFrame = 1.0f / 60.0f;

// Loads the real Level1 through the same start-up calls for each test, so a test begins with a
// level that has already run one frame. The three pointers at the end belong to that loaded scene.
// A test that restarts or changes the level has to ask ServiceLocator again, because the old
// objects go with the old scene.
class Level1Scene : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    // The order matters: the content root is set before the content is registered, and content,
    // interface and services are in place before the scene that uses them is loaded. A failed
    // ASSERT here makes gtest skip the test body, so the tests can use level, record and convoy
    // without checking them again.
    void SetUp() override {
        // A fixed seed makes whatever draws from the engine's random source repeat from run to
        // run.
        Engine::Random::InitState(11);
        Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
        Dw::RegisterGameContent();
        UI::RegisterGameInterface();
        Orbelle::Common::Init::Bootstrapper::Initialize();
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow(Dw::Level1Name));
        // One frame runs before the locator is asked, so the tests see a level in motion: by now
        // the riders of the first wave are awake, which the first test relies on without stepping
        // further.
        Step();
        level = ServiceLocator::Get<Level::LevelController>();
        record = ServiceLocator::Get<Level::LevelRunRecord>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(record, nullptr);
        convoy = level->ConvoyEntity();
        ASSERT_NE(convoy, nullptr);
    }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(kFrame);
    }
    // This is Level1's description only. Once a test has gone on to another level it has to use
    // Dw::LoadedLevel with that level's name, or it would compare against the wrong wagons, riders
    // and finish line.
    static const Level::LevelDescription& Description() { return *Dw::LoadedLevel1(); }
    // Collects the components of one type from the whole active scene, root by root; each call
    // adds to the same vector. The final true includes objects that are switched off, without
    // which the waiting trains would not be found. The pointers are borrowed from the scene and
    // are good until it is replaced.
    template <class T>
    static std::vector<T*> Everywhere() {
        std::vector<T*> found;
        const Engine::Scene& scene = Engine::World::Instance().ActiveScene();
        for (int i = 0; i < scene.RootCount(); ++i) scene.GetRoot(i).GetComponentsInChildren<T>(found, true);
        return found;
    }

    Level::LevelController* level = nullptr;
    Level::LevelRunRecord* record = nullptr;
    Dw::Gameplay::Entities::Convoy::ConvoyEntity* convoy = nullptr;
};

// Expected values come from the loaded description rather than from numbers written here, so
// moving a pickup or adding a rider in the level's file needs no change to this test. The number
// of skill buttons and the list of skills are fixed in the test itself.
TEST_F(Level1Scene, StartUpRegistersTheServicesThenTheLevelStandsAsItsDescriptionSays) {
    EXPECT_NE(ServiceLocator::Get<Dw::Services::Settings::GameSettingsService>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<Dw::Services::TimeScale::TimeScaleService>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<Dw::Services::Stats::StatsService>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<Dw::Services::Experience::ExperienceService>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<Dw::Services::Currency::CurrencyService>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<Dw::Services::Perks::PerksService>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<Dw::Services::GameState::GameStateService>(), nullptr);

    // The actors stored themselves in the controller that was there before them.
    EXPECT_NE(level->CowboyEntity(), nullptr);
    EXPECT_NE(level->LevelCamera(), nullptr);
    ASSERT_NE(level->SkillController(), nullptr);
    for (SkillId id : {SkillId::Frenzy, SkillId::Slowdown, SkillId::Accelerate}) {
        Dw::Gameplay::Skills::Skill* skill = nullptr;
        EXPECT_TRUE(level->SkillController()->TryGetSkill(id, skill)) << Engine::ToString(id);
    }
    // Every skill button found its skill when it was created (a button without one switches off).
    const auto buttons = Everywhere<Dw::Gameplay::Skills::UI::SkillButton>();
    ASSERT_EQ(buttons.size(), 3u);
    for (const auto* button : buttons) EXPECT_TRUE(button->IsEnabled() && button->Skill()) << button->GetSceneObject().Name();

    // The column: the description's wagons, lead first, and nothing of the template's own.
    std::vector<Level::WagonType> column;
    // Slots of the wagon list may be empty and are skipped, so the comparison is about which kinds
    // roll and in what order, not about which slot each one has.
    for (const auto& wagon : convoy->wagons)
        if (wagon.Get()) column.push_back(wagon->WagonType());
    EXPECT_EQ(column, Description().wagons);
    // The list above would not reveal a wagon object that stands in the container without being
    // listed. Counting the children does: with four described wagons and one left over from the
    // template this would read five.
    EXPECT_EQ(convoy->wagonContainer->ChildCount(), static_cast<int>(Description().wagons.size()));

    // The riders wait asleep behind their triggers, but for the first wave: its trigger lies under the
    // convoy at the start, so its riders come at once.
    ASSERT_EQ(record->enemies.size(), Description().EnemyCount());
    std::size_t firstWave = 0;
    // Runs on across the groups and is not reset for each one, because record->enemies is a single
    // flat list in the description's order. With groups of three and two riders, the second
    // group's first rider is at index 3.
    std::size_t index = 0;
    for (const auto& group : Description().enemyGroups)
        for (std::size_t i = 0; i < group.positions.size(); ++i, ++index) {
            const auto& rider = record->enemies[index];
            ASSERT_NE(rider.Get(), nullptr);
            // A trigger at y 1 or lower counts as lying under the convoy at the start. A group
            // with its trigger at 0.5 must be awake already, one at 30 must still be asleep.
            const bool atOnce = group.triggerY <= 1.0f;
            firstWave += atOnce ? 1 : 0;
            EXPECT_EQ(rider->GetSceneObject().ActiveInHierarchy(), atOnce) << group.enemyId << " waking at " << group.triggerY;
        }
    // Makes sure the loop met at least one rider that is awake; otherwise a description without an
    // early group would pass with nothing proved. The level's enemy count is compared with this
    // number and not with the size of the list, since riders still asleep are not counted.
    EXPECT_GT(firstWave, 0u);
    EXPECT_EQ(level->EnemyCount().Value(), static_cast<int>(firstWave));

    // The pickups lie where the file says, carrying what it says.
    ASSERT_EQ(record->pickups.size(), Description().pickups.size());
    for (std::size_t i = 0; i < record->pickups.size(); ++i) {
        const auto* pickup = record->pickups[i].Get();
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->PickupType(), Description().pickups[i].pickupType);
        EXPECT_EQ(pickup->PickupValue(), Description().pickups[i].pickupValue);
        // Exact equality is intended: the pickup was placed with these same floats and has not
        // moved since. The conversion to vec2 drops z, which the description does not give.
        EXPECT_EQ(glm::vec2(pickup->GetTransform().Position()), Description().pickups[i].position);
    }

    // The trains wait off the road on their own side, facing the road, until their triggers.
    const auto trains = Everywhere<Dw::Gameplay::Hazards::Train>();
    ASSERT_EQ(trains.size(), Description().trains.size());
    for (const auto& described : Description().trains) {
        const bool fromRight = described.side == Level::TrainSide::Right;
        int matches = 0;
        for (const auto* train : trains) {
            const glm::vec3 at = train->GetTransform().Position();
            // A described train is recognised by its exact y and by the side of x = 0 it waits on.
            // Two trains sharing both would be counted twice and fail the check for one match, so
            // a level needs a distinct height for each train on a side.
            if (at.y != described.y || (at.x > 0) != fromRight) continue;
            ++matches;
            EXPECT_FALSE(train->GetSceneObject().ActiveInHierarchy());
            EXPECT_EQ(train->GetTransform().LocalScale().x < 0, fromRight) << "a train from the right is mirrored";
        }
        EXPECT_EQ(matches, 1) << "train at y " << described.y;
    }
}

/// Counts the stops of endless camera shakes.
struct StopShakeLog {
    void OnStop(const Dw::Gameplay::Camera::StopCameraShakeEvent&) { ++stops; }
    int stops = 0;
};

// A train from either side runs locomotive first (its art reaches only a little ahead of it and far
// behind it), and once it has crossed it ends its hazard warning: the banner's hazard and the endless
// camera shake.
TEST_F(Level1Scene, TrainsFromEitherSideRunLocomotiveFirstAndEndTheirWarningOnceCrossed) {
    StopShakeLog log;
    auto& bus = Relaywork::EventManager::Instance();
    // The log is a local object and the bus is given a delegate that points to it, so it must be
    // taken off the bus again before this test ends. One log serves both sides; its count is set
    // back to zero for each.
    bus.AddListener<Dw::Gameplay::Camera::StopCameraShakeEvent>(Engine::MakeDelegate(&log, &StopShakeLog::OnStop));
    const auto trains = Everywhere<Dw::Gameplay::Hazards::Train>();
    for (const Level::TrainSide side : {Level::TrainSide::Left, Level::TrainSide::Right}) {
        const bool fromRight = side == Level::TrainSide::Right;
        SCOPED_TRACE(fromRight ? "from the right" : "from the left");
        Dw::Gameplay::Hazards::Train* train = nullptr;
        for (auto* candidate : trains)
            if (!train && (candidate->GetTransform().Position().x > 0) == fromRight) train = candidate;
        ASSERT_NE(train, nullptr);
        log.stops = 0;
        // The train is switched on by hand instead of by its trigger, so the convoy need not drive
        // up to it. One frame is enough to raise the hazard; the next gives the distance from
        // which the direction is read.
        train->GetSceneObject().SetActive(true);
        Step();
        EXPECT_TRUE(level->IsHazardActive().Value());
        const float startX = train->GetTransform().Position().x;
        Step();
        const float x = train->GetTransform().Position().x;
        // The heading is taken from the movement actually seen, not from the side asked for, so
        // the check below compares two independent things.
        const float heading = x > startX ? 1.0f : -1.0f;
        EXPECT_EQ(heading < 0.0f, fromRight) << "it runs toward the road's other side";
        auto* art = train->GetSceneObject().GetComponentInChildren<Engine::SpriteRenderer>();
        ASSERT_NE(art, nullptr);
        const Engine::Bounds2D bounds = art->WorldBounds();
        // Splits the art's width at the train's own position, according to the heading. Running
        // right at x -20 with art from -60 to -15 gives 5 ahead and 40 behind, and 3 * 5 < 40
        // passes. Art laid the wrong way round would give 40 ahead and 5 behind, and fail.
        const float ahead = heading > 0.0f ? bounds.max.x - x : x - bounds.min.x;
        const float behind = heading > 0.0f ? x - bounds.min.x : bounds.max.x - x;
        EXPECT_GT(ahead, 0.0f);
        EXPECT_LT(ahead * 3.0f, behind) << "the locomotive leads, its cars follow";
        // What it hits is what is drawn.
        ASSERT_NE(train->trainBoxCollider2D.Get(), nullptr);
        const Engine::Bounds2D box = train->trainBoxCollider2D->Bounds();
        // The collider may differ from the drawn art by up to half a unit at each end. This also
        // catches a mirrored train whose box stayed on the unmirrored side.
        EXPECT_NEAR(box.min.x, bounds.min.x, 0.5f);
        EXPECT_NEAR(box.max.x, bounds.max.x, 0.5f);
        // Waits until the train switches itself off, for ten seconds at most. The limit turns a
        // train that keeps running into a failure of the next check instead of a test that hangs.
        for (int i = 0; i < 60 * 10 && train->GetSceneObject().ActiveSelf(); ++i) Step();
        EXPECT_FALSE(train->GetSceneObject().ActiveSelf()) << "it switched off beyond the road";
        EXPECT_FALSE(level->IsHazardActive().Value()) << "the banner's hazard ended";
        EXPECT_EQ(log.stops, 1) << "the endless shake was told to stop";
        // The stop event was already counted above. The camera then gets another second to bring
        // its shake to an end before its tween is asked whether it still lives.
        Step(60);
        EXPECT_FALSE(level->LevelCamera()->ConstantTween().IsAlive()) << "the endless shake ended";
    }
    // Removal needs a delegate made from the same object and the same method as the one that was
    // added, which is why the expression is repeated here.
    bus.RemoveListener<Dw::Gameplay::Camera::StopCameraShakeEvent>(Engine::MakeDelegate(&log, &StopShakeLog::OnStop));
}

TEST_F(Level1Scene, TheHudFollowsTheConvoyAndTheLevel) {
    auto* health = convoy->Health();
    ASSERT_NE(health, nullptr);
    // The riders that come at once are sent away: only the test's own changes touch the health.
    for (const auto& rider : record->enemies)
        if (rider) rider->GetSceneObject().SetActive(false);
    const auto& ui = record->gameInterface;
    ASSERT_NE(ui.convoyHealthDisplay, nullptr);
    ASSERT_NE(ui.convoyProgressDisplay, nullptr);
    EXPECT_EQ(ui.convoyHealthDisplay->healthText->GetText(), "100%");

    // Damage flashes red; a heal within the flash finishes it first and flashes green.
    // A quarter and a tenth of the maximum in whole points (the shipped maximum need not divide by 4).
    health->Change(-(health->MaxHealth() / 4), nullptr);
    Step();
    // The expected text is the percentage rounded up in whole numbers: adding maximum - 1 before
    // dividing does the rounding. With a maximum of 250, a quarter is 62 points, 188 are left, and
    // (18800 + 249) / 250 gives 76 where the true value is 75.2.
    EXPECT_EQ(ui.convoyHealthDisplay->healthText->GetText(), std::to_string((health->CurrentHealth() * 100 + health->MaxHealth() - 1) / health->MaxHealth()) + "%");
    // Checks the health itself, apart from the text, so a wrong display and a wrong change cannot
    // cancel out. One percent of tolerance covers the points lost when the maximum does not divide
    // evenly.
    EXPECT_NEAR(health->CurrentHealth() * 100.0 / health->MaxHealth(), 75.0, 1.0);
    // The colour is read while the flash is under way, so the limits tell red from green without
    // fixing an exact shade. The same pair of limits is used the other way round after the heal.
    EXPECT_GT(ui.convoyHealthDisplay->healthText->GetColor().r, 0.9f);
    EXPECT_LT(ui.convoyHealthDisplay->healthText->GetColor().g, 0.5f);
    // Given one frame after the damage, so the red flash is still running when the green one has
    // to take over. From 225 of 300 this goes to 255, which is the 85 percent expected below.
    health->Change(health->MaxHealth() / 10, nullptr);
    Step();
    EXPECT_EQ(ui.convoyHealthDisplay->healthText->GetText(), std::to_string((health->CurrentHealth() * 100 + health->MaxHealth() - 1) / health->MaxHealth()) + "%");
    EXPECT_NEAR(health->CurrentHealth() * 100.0 / health->MaxHealth(), 85.0, 1.0);
    EXPECT_LT(ui.convoyHealthDisplay->healthText->GetColor().r, 0.5f);
    EXPECT_GT(ui.convoyHealthDisplay->healthText->GetColor().g, 0.9f);
    // Then it settles back to white.
    Step(120);
    EXPECT_GT(ui.convoyHealthDisplay->healthText->GetColor().r, 0.99f);
    EXPECT_GT(ui.convoyHealthDisplay->healthText->GetColor().b, 0.99f);

    // The progress bar follows the convoy once it rolls.
    Step(60 * 8);
    // Has to hold before the comparison means anything: if the convoy stood still, the bar and the
    // progress would both be zero and agree without the bar following at all.
    ASSERT_GT(convoy->GetProgress(), 0.0f);
    EXPECT_NEAR(ui.convoyProgressDisplay->slider->NormalizedValue(), convoy->GetProgress(), 0.01f);

    // The level-up popup asks the convoy whether a carbine wagon rolls with it.
    EXPECT_TRUE(convoy->HasCarbineWagon());
}

// Uses no scene, since Percent works on its two arguments alone. 181 of 300 is 60.33 and reads 61;
// 1 of 300 reads 1, so a convoy with any health left does not show zero. A maximum of zero or
// below gives 0 rather than a division. 2147483647 times 100 does not fit in 32 bits, so the
// calculation has to be done in a wider type.
TEST(ConvoyHealthDisplay, ReadsInWholePercentRoundedUpExactly) {
    const struct {
        std::int32_t current, maximum, shown;
    } cases[] = {{300, 300, 100}, {299, 300, 100}, {150, 300, 50}, {1, 300, 1}, {0, 300, 0}, {0, 0, 0},
                 // Exact values read exactly (a floating-point ceiling gave one more for each of these).
                 {180, 300, 60}, {27, 100, 27}, {228, 380, 60}, {57, 100, 57}, {7, 100, 7}, {19, 380, 5}, {380, 380, 100},
                 // A hair above an exact value rounds up; large health does not overflow.
                 {181, 300, 61}, {229, 380, 61}, {2147483647, 2147483647, 100}, {1, 2147483647, 1}, {5, -3, 0}};
    for (const auto& c : cases) EXPECT_EQ(UI::ConvoyHealthDisplay::Percent(c.current, c.maximum), c.shown) << c.current << "/" << c.maximum;
}

// Each skill button carries its glyph, its key and its name, so a new player can tell them apart; the
// three glyphs differ and the names are the skills'.
TEST_F(Level1Scene, SkillButtonsShowAGlyphTheirKeyAndTheirName) {
    const auto buttons = Everywhere<Dw::Gameplay::Skills::UI::SkillButton>();
    ASSERT_EQ(buttons.size(), 3u);
    std::vector<const Engine::Sprite*> glyphs;
    std::vector<std::string> names, keys;
    for (const auto* button : buttons) {
        // The parts are found by their object names below the button, here a direct child and
        // further down a nested path. Renaming those objects in the interface's build code breaks
        // this test even if the screen looks the same.
        const Engine::Transform* glyph = button->GetTransform().Find("Glyph");
        ASSERT_NE(glyph, nullptr) << button->GetSceneObject().Name();
        const auto* image = glyph->GetSceneObject().GetComponent<Engine::Image>();
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetSprite(), nullptr);
        // Keeps the address of the sprite, not of the Image that shows it: three separate images
        // could still show the same picture, and that is what the comparisons below rule out.
        glyphs.push_back(image->GetSprite().get());
        const Engine::Transform* key = button->GetTransform().Find("Key/Key Text");
        ASSERT_NE(key, nullptr);
        keys.push_back(key->GetSceneObject().GetComponent<Engine::Text>()->GetText());
        names.emplace_back(Dw::Gameplay::Skills::UI::SkillIcons::Name(button->skillId));
    }
    EXPECT_NE(glyphs[0], glyphs[1]);
    EXPECT_NE(glyphs[1], glyphs[2]);
    EXPECT_NE(glyphs[0], glyphs[2]);
    // Keys and names are sorted before they are compared, because the order in which the buttons
    // are found in the scene is of no interest here. The expected lists are therefore written in
    // sorted order.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "3"}));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ACCELERATE", "FRENZY", "SLOWDOWN"}));
    // The names are on screen, under the buttons.
    std::vector<std::string> shown;
    // Picks the labels by object name from the whole scene, hidden ones included. Another object
    // called Name Text anywhere in the interface would add an entry and make the comparison fail.
    for (const auto* text : Everywhere<Engine::Text>())
        if (text->GetSceneObject().Name() == "Name Text") shown.push_back(text->GetText());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, names);
}

// Works through simulated key events rather than by calling the skill, so the way from input to
// button to skill is tested as a whole. The third key is exercised by the train cases further
// down, where the convoy has been rolling for a while before it is pressed.
TEST_F(Level1Scene, KeysOneTwoThreePressTheSkillButtons) {
    const struct {
        Engine::Key key;
        SkillId skill;
    } cases[] = {{Engine::Key::Digit1, SkillId::Frenzy}, {Engine::Key::Digit2, SkillId::Slowdown}};
    for (const auto& c : cases) {
        Dw::Gameplay::Skills::Skill* skill = nullptr;
        ASSERT_TRUE(level->SkillController()->TryGetSkill(c.skill, skill));
        // The skill must be idle first. One that was already active would satisfy the last check
        // without the key having done anything.
        ASSERT_EQ(skill->CurrentSkillState().Value(), SkillState::Idle) << Engine::ToString(c.skill);
        // Press and release go into separate frames, so the key is seen held for one frame. The
        // state is read after the release, which makes the test hold whether the button acts on
        // the press or on the release.
        Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(c.key));
        Step();
        Engine::Input::Enqueue(Engine::InputEvent::KeyReleased(c.key));
        Step();
        EXPECT_EQ(skill->CurrentSkillState().Value(), SkillState::Active) << Engine::ToString(c.skill);
    }
}

TEST_F(Level1Scene, AGamepadsXYAndBPressTheSkillButtons) {
    const struct {
        Engine::GamepadButton button;
        SkillId skill;
    } cases[] = {{Engine::GamepadButton::X, SkillId::Frenzy}, {Engine::GamepadButton::Y, SkillId::Slowdown}};  // B's skill starts cooling down
    // The gamepad is announced under id 4 and its button events carry the same id. The
    // announcement is queued ahead of the first press and goes into the same frame as it.
    Engine::Input::Enqueue(Engine::InputEvent::Gamepad(Engine::InputEventType::GamepadAdded, 4));
    for (const auto& c : cases) {
        Dw::Gameplay::Skills::Skill* skill = nullptr;
        ASSERT_TRUE(level->SkillController()->TryGetSkill(c.skill, skill));
        ASSERT_EQ(skill->CurrentSkillState().Value(), SkillState::Idle) << Engine::ToString(c.skill);
        // A gamepad event carries its control as a plain number, so the enum value is converted
        // once for both the press and the release.
        const auto control = static_cast<std::int32_t>(c.button);
        Engine::Input::Enqueue(Engine::InputEvent::Gamepad(Engine::InputEventType::GamepadButtonDown, 4, control));
        Step();
        Engine::Input::Enqueue(Engine::InputEvent::Gamepad(Engine::InputEventType::GamepadButtonUp, 4, control));
        Step();
        EXPECT_EQ(skill->CurrentSkillState().Value(), SkillState::Active) << Engine::ToString(c.skill);
    }
}

TEST_F(Level1Scene, ARidersHealthBarShowsWhileItIsHurtAndHidesWhenItDies) {
    auto* rider = record->enemies.front().Get();
    ASSERT_NE(rider, nullptr);
    // Switched on by hand, so the test does not depend on whether the first rider's group has been
    // triggered.
    rider->GetSceneObject().SetActive(true);
    Step();
    auto* bar = rider->GetSceneObject().GetComponentInChildren<UI::HealthBar>();
    ASSERT_NE(bar, nullptr);
    // A small bar just above the rider, not a canvas the size of the screen.
    glm::vec3 corners[4];
    bar->GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
    const glm::vec3 riderAt = rider->GetTransform().Position();
    // Corners 0 and 2 lie diagonally opposite, so their differences are the width and the height,
    // and their mean is the centre. The sizes are in world units: 1.2 wide and 0.18 high.
    EXPECT_NEAR(corners[2].x - corners[0].x, 1.2f, 0.01f);
    EXPECT_NEAR(corners[2].y - corners[0].y, 0.18f, 0.01f);
    EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, riderAt.x, 0.01f);
    EXPECT_GT(corners[0].y, riderAt.y);
    auto* health = rider->Health();
    EXPECT_EQ(bar->canvasGroup->Alpha(), 0.0f) << "hidden at full health";
    // The minus applies before the division, and whole-number division drops the rest: a maximum
    // of 25 gives -12 and leaves 13, a fill of 0.52. The tolerance on the fill covers such odd
    // maximums.
    health->Change(-health->MaxHealth() / 2, nullptr);
    Step();
    EXPECT_EQ(bar->canvasGroup->Alpha(), 1.0f) << "shown at once when hurt";
    EXPECT_NEAR(bar->fillImage->FillAmount(), 0.5f, 0.05f);
    // Takes off the full maximum although only about half is left, so the blow is larger than the
    // health remaining. The rider must still die once: the record counts a single kill.
    health->Change(-health->MaxHealth(), nullptr);
    Step();
    EXPECT_EQ(bar->canvasGroup->Alpha(), 0.0f) << "hidden at once at death";
    EXPECT_EQ(record->EnemiesKilled(), 1);
}

}  // namespace

namespace {

/// Clicks the centre of `rect` with the simulated mouse, one frame down and one frame up.
void Click(const Engine::InterfaceRect& rect) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    // The mean of two opposite corners is the centre: (100, 50) and (300, 150) give (200, 100).
    // The result is used directly as a mouse position, so the rectangle has to lie on a canvas
    // measured in screen pixels.
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    // The move comes before the press so that the pointer is already over the button when it goes
    // down. Both belong to one frame; the release gets a frame of its own, so the button is seen
    // held before it is let go.
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseMove, centre));
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonDown, centre));
    Engine::Frame::Run(kFrame);
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonUp, centre));
    Engine::Frame::Run(kFrame);
}

// Both ends of a run asked for in one frame: the run's record keeps the first as its outcome and only
// that end's popup shows. A convoy that dies in the frame it reaches the finish has lost: it wins
// nothing and pays no reward.
TEST_F(Level1Scene, OfTwoEndsInOneFrameTheFirstIsKeptAndOnlyItsPopupShows) {
    using Dw::Gameplay::Popups::PopupId;
    using Dw::Services::Experience::PopupRequestEvent;
    const struct {
        const char* name;
        PopupId first, second;
        Level::RunOutcome outcome;
    } cases[] = {{"LoseThenWin", PopupId::LosePopup, PopupId::WinPopup, Level::RunOutcome::Lose},
                 {"WinThenLose", PopupId::WinPopup, PopupId::LosePopup, Level::RunOutcome::Win}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a run that has not ended yet, so the level is loaded again. From here on
        // the fixture's level, record and convoy belong to a scene that is gone, which is why the
        // run is fetched from the locator.
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow(Dw::Level1Name));
        Step();
        auto* run = ServiceLocator::Get<Level::LevelRunRecord>();
        ASSERT_NE(run, nullptr);
        auto& bus = Relaywork::EventManager::Instance();
        // Both requests are raised before the next frame runs; the order of these two lines is the
        // order being tested.
        bus.Raise(PopupRequestEvent(c.first));
        bus.Raise(PopupRequestEvent(c.second));
        Step();
        EXPECT_EQ(static_cast<int>(run->Outcome()), static_cast<int>(c.outcome)) << "the first end is the outcome";
        const bool won = c.outcome == Level::RunOutcome::Win;
        EXPECT_EQ(run->gameInterface.winPopup->GetSceneObject().ActiveSelf(), won);
        EXPECT_EQ(run->gameInterface.losePopup->GetSceneObject().ActiveSelf(), !won);
    }

    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow(Dw::Level1Name));
    Step();
    auto* run = ServiceLocator::Get<Level::LevelRunRecord>();
    auto* column = ServiceLocator::Get<Level::LevelController>()->ConvoyEntity();
    auto* currency = ServiceLocator::Get<Dw::Services::Currency::CurrencyService>();
    ASSERT_TRUE(run && column && currency);
    const std::int64_t coins = currency->GetCurrencyAmount(Dw::Services::Currency::Currency::Coins);
    // The convoy is moved past the finish and killed without a frame in between, so the next frame
    // finds both ends true at once. Here the game itself has to decide, unlike the cases above
    // where the order of the requests was given.
    column->GetTransform().SetPosition({0, Description().finishLine + 1.0f, 0});
    column->Health()->Change(-column->Health()->MaxHealth(), nullptr);
    // Three frames instead of one, so that a reward or a second popup arriving a little late would
    // still be noticed.
    Step(3);
    EXPECT_EQ(run->Outcome(), Level::RunOutcome::Lose);
    EXPECT_TRUE(run->gameInterface.losePopup->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(run->gameInterface.winPopup->GetSceneObject().ActiveSelf());
    EXPECT_EQ(currency->GetCurrencyAmount(Dw::Services::Currency::Currency::Coins), coins) << "no reward for a lost run";
}

// The end popups restart Level1 as a fresh scene built from its description again: after a loss the
// run starts from scratch, after a win the coins ride along.
TEST_F(Level1Scene, RestartFromTheEndPopupsBuildsTheLevelAfresh) {
    // The order of the cases matters. The loss plays Level1 again, so the win that follows also
    // starts on Level1 and leads to Level2. With the win first, the loss would happen on Level2
    // and neither the expected name nor the finish line taken from Level1 would fit.
    const struct {
        const char* name;
        bool win;
    } cases[] = {{"lose", false}, {"win", true}};
    auto* currency = ServiceLocator::Get<Dw::Services::Currency::CurrencyService>();
    ASSERT_NE(currency, nullptr);
    for (const auto& c : cases) {
        // Gives the run some coins, so that a loss which returns them to zero can be told from a
        // run that had none to begin with.
        currency->ChangeCurrencyAmount(Dw::Services::Currency::Currency::Coins, 40);
        const std::int64_t coinsBefore = currency->GetCurrencyAmount(Dw::Services::Currency::Currency::Coins);
        auto* run = ServiceLocator::Get<Level::LevelRunRecord>();
        auto* column = ServiceLocator::Get<Level::LevelController>()->ConvoyEntity();
        ASSERT_TRUE(run && column) << c.name;
        const std::int64_t runId = run->GetInstanceID();  // the address may be reused by the next build
        if (c.win) {
            column->GetTransform().SetPosition({0, Description().finishLine + 1.0f, 0});
        } else {
            column->Health()->Change(-column->Health()->MaxHealth(), nullptr);
        }
        for (int i = 0; i < 180; ++i) Step();
        ASSERT_EQ(run->Outcome(), c.win ? Level::RunOutcome::Win : Level::RunOutcome::Lose) << c.name;
        // The two popups are different types, and both branches of the conditional need a common
        // one, so each is converted to the component base. Position in the hierarchy and activity
        // are all that is needed from it.
        const auto* popup = c.win ? static_cast<Engine::Component*>(run->gameInterface.winPopup)
                                  : static_cast<Engine::Component*>(run->gameInterface.losePopup);
        ASSERT_TRUE(popup->GetSceneObject().ActiveInHierarchy()) << c.name;
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << c.name << ": the popup holds the game";
        const Engine::Transform* button = popup->GetTransform().Find("Safe Area/Content/Restart Button");
        ASSERT_NE(button, nullptr);
        Click(*button->GetSceneObject().GetComponent<Engine::InterfaceRect>());
        // The click only asks for the restart; two more frames let the new scene be built and
        // start before it is looked up.
        Step(2);
        auto* fresh = ServiceLocator::Get<Level::LevelRunRecord>();
        ASSERT_NE(fresh, nullptr) << c.name;
        EXPECT_NE(fresh->GetInstanceID(), runId) << c.name << ": the scene was built again";
        EXPECT_EQ(fresh->Outcome(), Level::RunOutcome::Running) << c.name;
        EXPECT_EQ(fresh->LevelName(), c.win ? "Level2" : "Level1") << c.name << ": a win goes on, a loss plays the level again";
        // The rider count is taken from the description of the level the new run names, so the
        // check holds for the replayed level as well as for the next one.
        EXPECT_EQ(fresh->enemies.size(), Dw::LoadedLevel(fresh->LevelName())->EnemyCount()) << c.name;
        auto* newColumn = ServiceLocator::Get<Level::LevelController>()->ConvoyEntity();
        ASSERT_NE(newColumn, nullptr);
        EXPECT_EQ(newColumn->Health()->CurrentHealth(), newColumn->Health()->MaxHealth()) << c.name;
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f) << c.name << ": nothing holds the game any more";
        const std::int64_t coinsAfter = currency->GetCurrencyAmount(Dw::Services::Currency::Currency::Coins);
        if (c.win)
            EXPECT_GE(coinsAfter, coinsBefore) << "a win keeps the coins (and pays the reward)";
        else
            EXPECT_EQ(coinsAfter, 0) << "a loss starts from scratch";
    }
}

// A win's restart keeps the perks taken: the reloaded level's cowboy, his attack and the armed wagon
// start with their totals, not from their base values.
TEST_F(Level1Scene, PerksKeptThroughAWinsRestartWorkForTheReloadedLevelsActors) {
    using Dw::Services::Perks::PerkId;
    using Dw::Services::Stats::StatId;
    auto* perks = ServiceLocator::Get<Dw::Services::Perks::PerksService>();
    const auto& settings = ServiceLocator::Get<Dw::Services::Settings::GameSettingsService>()->GameSettings();
    ASSERT_NE(perks, nullptr);
    // The wagon upgrade is taken twice on purpose. The sum below walks through this list and so
    // counts it twice: an upgrade worth 5 must show up as 10 after the restart, which a perk
    // remembered only once would miss.
    const PerkId taken[] = {PerkId::CowboySpeed, PerkId::CowboyDamage, PerkId::CowboyAttackRange, PerkId::CowboyProjectiles,
                            PerkId::UpgradeCarbineWagon, PerkId::UpgradeCarbineWagon};
    for (PerkId id : taken) perks->ApplyPerk(id);
    // What the catalogue's perks added to each stat.
    auto added = [&](StatId stat) {
        float total = 0.0f;
        for (PerkId id : taken) {
            const Dw::Services::Settings::PerkSettingsData* perk = nullptr;
            // A perk without an entry in the catalogue adds nothing to the sum. The two checks
            // after this lambda make sure that the sums are not empty for that reason.
            if (!settings.PerkSettings().TryGetPerkSettingsData(id, perk)) continue;
            for (const auto& modifier : perk->StatModifiers())
                if (modifier.StatId() == stat) total += modifier.Value();
        }
        return total;
    };
    // If the catalogue's perks added nothing to these stats, the checks after the restart would
    // compare base values with base values and pass even if the perks had been lost.
    ASSERT_GT(added(StatId::CowboySpeed), 0.0f);
    ASSERT_GT(added(StatId::CarbineWagonDamage), 0.0f);

    convoy->GetTransform().SetPosition({0, Description().finishLine + 1.0f, 0});
    Step(3);
    ASSERT_EQ(record->Outcome(), Level::RunOutcome::Win);
    const Engine::Transform* button = record->gameInterface.winPopup->GetTransform().Find("Safe Area/Content/Restart Button");
    ASSERT_NE(button, nullptr);
    Click(*button->GetSceneObject().GetComponent<Engine::InterfaceRect>());
    Step(2);
    auto* reloaded = ServiceLocator::Get<Level::LevelController>();
    ASSERT_NE(reloaded, nullptr);
    auto* cowboy = reloaded->CowboyEntity();
    ASSERT_NE(cowboy, nullptr);
    const auto& cowboySettings = settings.CowboySettingsData();
    EXPECT_FLOAT_EQ(cowboy->GetSpeed(), cowboySettings.Speed() + added(StatId::CowboySpeed));
    auto* attack = cowboy->GetComponent<Dw::Gameplay::Entities::Cowboy::CowboyAttackController>();
    ASSERT_NE(attack, nullptr);
    // The stat totals are floats while damage is a whole number, so the sum is cut to an integer
    // before it is added: a total of 4.0 adds 4, and a fraction would be dropped.
    EXPECT_EQ(attack->GetProjectileDamage(),
              cowboySettings.ProjectileSettingsData().Damage() + static_cast<std::int32_t>(added(StatId::CowboyDamage)));
    // Looks at the radius of the detector's collider, so the bonus has to reach the shape that
    // finds targets and not just a number in the settings.
    EXPECT_FLOAT_EQ(attack->entityDetector->detectorCircleCollider2D->Radius(), cowboySettings.AttackRange() + added(StatId::CowboyAttackRange));
    Dw::Gameplay::Entities::Convoy::CarbineWagonAttackController* carbine = nullptr;
    // Takes the first wagon that has a carbine attack and skips empty slots; later carbine wagons
    // are not examined.
    for (const auto& wagon : reloaded->ConvoyEntity()->wagons)
        if (wagon.Get() && !carbine) carbine = wagon->GetComponent<Dw::Gameplay::Entities::Convoy::CarbineWagonAttackController>();
    ASSERT_NE(carbine, nullptr) << "Level1 starts with a carbine wagon";
    const auto& carbineSettings = settings.ConvoySettingsData().CarbineWagonSettingsData();
    EXPECT_EQ(carbine->GetProjectileDamage(),
              carbineSettings.ProjectileSettingsData().Damage() + static_cast<std::int32_t>(added(StatId::CarbineWagonDamage)));
    // GetAttackSpeed gives the reciprocal of the settings' value, with the perk bonus added before
    // dividing. A setting of 2 with a bonus of 0.5 gives 1 / 2.5 = 0.4; dividing first and adding
    // afterwards would give 1.0.
    EXPECT_FLOAT_EQ(carbine->GetAttackSpeed(), 1.0f / (carbineSettings.AttackSpeed() + added(StatId::CarbineWagonAttackSpeed)));
}

}  // namespace

namespace {

// The indicators point from the camera rig, which rides in the actors' plane: a rider far to the side
// gets its indicator on the border of the placement rectangle, not part of the way there.
TEST_F(Level1Scene, ARiderOffToTheSideGetsItsIndicatorOnTheBorder) {
    auto* rider = record->enemies.front().Get();
    ASSERT_NE(rider, nullptr);
    const glm::vec3 cowboyAt = level->CowboyEntity()->GetTransform().Position();
    // Forty units to the left at the cowboy's own height, so the direction to the rider is almost
    // purely horizontal. The rider is moved before it is switched on and so wakes at its new
    // place.
    rider->GetTransform().SetPosition({cowboyAt.x - 40.0f, cowboyAt.y, 0});
    rider->GetSceneObject().SetActive(true);
    Step(3);
    auto* controller = record->gameInterface.offscreenIndicatorController;
    std::vector<Dw::Gameplay::OffscreenIndicators::OffscreenIndicatorDisplay*> indicators;
    controller->GetSceneObject().GetComponentsInChildren(indicators, true);
    const Dw::Gameplay::OffscreenIndicators::OffscreenIndicatorDisplay* shown = nullptr;
    // The indicator's target may sit on an object below the rider, so it is matched by its place
    // in the hierarchy. Other riders can have indicators of their own at this moment, and those
    // must not be picked.
    for (const auto* indicator : indicators)
        if (indicator->Target() && indicator->Target()->GetSceneObject().GetTransform().IsChildOf(rider->GetTransform())) shown = indicator;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShown());
    const glm::vec3 local = shown->GetTransform().LocalPosition();
    // In the rectangle's local coordinates the left border is at minus the half-width, and one
    // unit of tolerance is allowed. The height gets a wider band, because the direction is taken
    // from the camera rig, which need not be exactly level with the cowboy.
    EXPECT_NEAR(local.x, -controller->Bounds().extents.x, 1.0f);
    EXPECT_NEAR(local.y, 0.0f, 30.0f);
}

}  // namespace

namespace {

// --- The campaign: a win goes on, a loss starts the level afresh ------------------------------------

namespace Services = Orbelle::Dustwain::Services;
using Dw::Gameplay::Entities::Convoy::WagonType;

/// The wagon kinds of the convoy now on the road, lead first.
std::vector<WagonType> ColumnKinds() {
    // Stays empty when there is no level controller or no convoy, so a comparison with an expected
    // column fails in a readable way instead of crashing. Taking the last element of the result
    // needs a convoy with at least one wagon.
    std::vector<WagonType> kinds;
    if (auto* level = ServiceLocator::Get<Level::LevelController>())
        if (auto* convoy = level->ConvoyEntity())
            for (const auto& wagon : convoy->wagons)
                if (wagon) kinds.push_back(wagon->WagonType());
    return kinds;
}

/// Ends the running level as asked and presses its end popup's button; false when something on the way
/// was missing.
bool EndAndPress(bool win) {
    // Run and convoy are looked up afresh on each call, so the function can be used several times
    // in a row while the levels change underneath it.
    auto* run = ServiceLocator::Get<Level::LevelRunRecord>();
    auto* column = run ? ServiceLocator::Get<Level::LevelController>()->ConvoyEntity() : nullptr;
    if (!column) return false;
    // The finish line is that of the level now running, which may not be Level1. When no
    // description is found, y 1001 is used instead, from the fallback of 1000 plus 1.
    const auto* description = Dw::LoadedLevel(run->LevelName());
    if (win)
        column->GetTransform().SetPosition({0, (description ? description->finishLine : 1000.0f) + 1.0f, 0});
    else
        column->Health()->Change(-column->Health()->MaxHealth(), nullptr);
    // Two seconds for the end to be noticed and the popup to appear. Whether it did is checked
    // next, so a level that did not end gives false here rather than a click on a hidden button.
    for (int i = 0; i < 120; ++i) Engine::Frame::Run(kFrame);
    const auto* popup = win ? static_cast<Engine::Component*>(run->gameInterface.winPopup) : static_cast<Engine::Component*>(run->gameInterface.losePopup);
    if (!popup || !popup->GetSceneObject().ActiveInHierarchy()) return false;
    const Engine::Transform* button = popup->GetTransform().Find("Safe Area/Content/Restart Button");
    if (!button) return false;
    Click(*button->GetSceneObject().GetComponent<Engine::InterfaceRect>());
    for (int i = 0; i < 2; ++i) Engine::Frame::Run(kFrame);
    return true;
}

// Returns a copy of the name, so the caller can keep it after the scene it came from has been
// replaced.
std::string ActiveScene() { return Engine::World::Instance().ActiveScene().Name(); }

TEST_F(Level1Scene, AWinGoesOnToTheNextLevelCarryingLevelCoinsStatsAndTheWagonsItsPerksAdded) {
    auto* perks = ServiceLocator::Get<Services::Perks::PerksService>();
    auto* experience = ServiceLocator::Get<Services::Experience::ExperienceService>();
    auto* currency = ServiceLocator::Get<Services::Currency::CurrencyService>();
    using Services::Currency::Currency;
    using Services::Perks::PerkId;
    // The order of these two wagon perks is the order in which their wagons are expected at the
    // end of the column, so it must agree with the list called added. The damage perk adds no
    // wagon and shows that the list holds just what it should.
    perks->ApplyPerk(PerkId::CarbineWagon);
    perks->ApplyPerk(PerkId::GoodsWagon);
    perks->ApplyPerk(PerkId::CowboyDamage);
    experience->ForceLevelUp();
    experience->ForceLevelUp();
    // The forced level-ups bring up the popup with the perk choice, which would hold the game. It
    // is switched off so that the frames that follow advance the level.
    record->gameInterface.levelUpPopup->SetActive(false);
    currency->ChangeCurrencyAmount(Currency::Coins, 75);
    Step(2);
    EXPECT_EQ(Services::Campaign::Campaign::UnlockedCount(), 1);
    EXPECT_EQ(Services::Shop::Shop::Purse(), 0);

    const std::vector<WagonType> added = {WagonType::Carbine, WagonType::Goods};
    std::int64_t purse = 0;
    // Level3 appears twice because winning the last level leads to that level again. The third
    // pass also shows that the added wagons are not attached a second time.
    for (const char* next : {"Level2", "Level3", "Level3"}) {
        const std::string from = ActiveScene();
        const int level = experience->CurrentLevel();
        const std::int64_t coinsBefore = currency->GetCurrencyAmount(Currency::Coins);
        // Level1's coins were all earned in Level1, so its starting amount is zero; a later level
        // starts with what was carried in. If Level1 ends with 125 coins and Level2 with 185, the
        // purse gets 125 and then 60. Adding the full 185 would count the first 125 twice.
        const std::int64_t coinsAtStart = from == "Level1" ? 0 : coinsBefore;
        ASSERT_TRUE(EndAndPress(true)) << from;
        EXPECT_EQ(ActiveScene(), next) << "the win popup's button goes on from " << from;
        const std::int64_t coins = currency->GetCurrencyAmount(Currency::Coins);
        EXPECT_GT(coins, coinsBefore) << "the finish paid its reward and the coins rode along";
        purse += coins - coinsAtStart;
        EXPECT_EQ(Services::Shop::Shop::Purse(), purse) << "what " << from << " earned is in the purse, once";
        EXPECT_EQ(experience->CurrentLevel(), level) << "experience and level carry over";
        // Built from the next level's own wagons with the two perk wagons behind them. A wagon
        // carried over from the previous level's own column, or a perk wagon joined twice, would
        // make the lists differ.
        std::vector<WagonType> expected = Dw::LoadedLevel(next)->wagons;
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(ColumnKinds(), expected) << "the wagons the perks added join " << next << "'s own column, once";
        // Winning a level opens the one after it, up to the three there are. With indexes counted
        // from zero, a win on Level1 gives 0 + 2 = 2, on Level2 1 + 2 = 3, and on Level3 4, which
        // is held at 3.
        EXPECT_EQ(Services::Campaign::Campaign::UnlockedCount(), std::min(3, Services::Campaign::Campaign::IndexOf(from) + 2));
        auto* fresh = ServiceLocator::Get<Level::LevelRunRecord>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->LevelName(), next);
        EXPECT_TRUE(fresh->PerksApplied().empty()) << "a level lists the perks taken in it";
    }
    EXPECT_EQ(Level::LevelResults::All().size(), 3u);
}

TEST_F(Level1Scene, ALossRestartsTheLevelItWasOnAfreshWithoutTheCarriedWagons) {
    // The perk is taken and Level1 won first, so that there is a carried wagon to lose. The check
    // on the last wagon in Level2 confirms it came along before the loss is tried.
    ServiceLocator::Get<Services::Perks::PerksService>()->ApplyPerk(Services::Perks::PerkId::CarbineWagon);
    ASSERT_TRUE(EndAndPress(true));
    ASSERT_EQ(ActiveScene(), "Level2");
    ASSERT_EQ(ColumnKinds().back(), WagonType::Carbine);
    auto* currency = ServiceLocator::Get<Services::Currency::CurrencyService>();
    // The purse already holds what Level1 earned, so only the change is tested. The loss itself
    // pays nothing: exactly the 30 coins given here must be added.
    const std::int64_t purseBefore = Services::Shop::Shop::Purse();
    currency->ChangeCurrencyAmount(Services::Currency::Currency::Coins, 30);  // earned in Level2
    ASSERT_TRUE(EndAndPress(false));
    EXPECT_EQ(ActiveScene(), "Level2") << "the lose popup restarts the level the run was on";
    EXPECT_EQ(ColumnKinds(), Dw::LoadedLevel("Level2")->wagons) << "fresh: only the level's own column";
    EXPECT_EQ(ServiceLocator::Get<Services::Experience::ExperienceService>()->CurrentLevel(), 0);
    EXPECT_EQ(currency->GetCurrencyAmount(Services::Currency::Currency::Coins), Dw::LoadedGameSettings()->StartingCoins());
    EXPECT_EQ(Services::Shop::Shop::Purse(), purseBefore + 30) << "a lost run's coins go to the purse too";
    EXPECT_TRUE(Services::Campaign::CampaignRun::CarriedWagons().empty());
}

TEST_F(Level1Scene, WhatTheShopSoldRidesInEveryRun) {
    using Services::Shop::Shop;
    Shop::AddToPurse(5000);
    ASSERT_EQ(Shop::Buy("HellStallion"), Services::Shop::BuyResult::Bought);
    ASSERT_EQ(Shop::Buy(Shop::IronPlatingId), Services::Shop::BuyResult::Bought);
    // Bought a second time because plating comes in levels and each one adds the same health. The
    // horse needs no further call after buying: the checks below expect the cowboy to ride it in
    // the next run.
    ASSERT_EQ(Shop::Buy(Shop::IronPlatingId), Services::Shop::BuyResult::Bought);
    // Read after the purchases, but from the convoy that was built before them. The check further
    // down counts on plating leaving the convoy already on the road unchanged and taking effect
    // when the next one is built.
    const std::int32_t before = convoy->Health()->MaxHealth();
    // Starts a new run, after which the fixture's convoy pointer is out of date. Convoy and cowboy
    // are therefore taken from the locator two frames later.
    ServiceLocator::Get<Services::GameState::GameStateService>()->Reset();
    Step(2);
    auto* column = ServiceLocator::Get<Level::LevelController>()->ConvoyEntity();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Health()->MaxHealth(), before + 2 * Shop::IronPlatingHealthPerLevel);
    EXPECT_EQ(column->Health()->CurrentHealth(), column->Health()->MaxHealth());
    auto* cowboy = ServiceLocator::Get<Level::LevelController>()->CowboyEntity();
    ASSERT_NE(cowboy, nullptr);
    EXPECT_EQ(cowboy->CurrentHorseObject(), cowboy->hellStallionObject.Get()) << "the horse worn is the one ridden";
    EXPECT_TRUE(cowboy->hellStallionObject->ActiveSelf());
    EXPECT_FALSE(cowboy->baseHorseObject->ActiveSelf());
}

TEST_F(Level1Scene, FirstRunHintsShowOnceEachAndAreRemembered) {
    using UI::FirstRunHints;
    using UI::Hint;
    FirstRunHints* hints = record->gameInterface.hints;
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->Showing(), Hint::Move) << "how to ride, from the start";
    EXPECT_TRUE(FirstRunHints::WasShown(Hint::Move));
    // The hint's time converted to frames, plus two so that rounding cannot leave the test just
    // short of the end. A time of 5 seconds would give 302 frames.
    Step(static_cast<int>(FirstRunHints::HintSeconds * 60) + 2);
    EXPECT_NE(hints->Showing(), Hint::Move) << "gone after its time";
    // The cowboy rides to a pickup: the hint about carrying it back comes (once the skills' is done).
    auto* cowboy = level->CowboyEntity();
    ASSERT_FALSE(record->pickups.empty());
    // Ends as soon as the hint has been shown and gives up after twelve seconds, so a hint that
    // does not come fails the check below instead of hanging the test.
    for (int i = 0; i < 60 * 12 && !FirstRunHints::WasShown(Hint::Pickups); ++i) {
        // The pickup is asked for in each frame because it may be collected and vanish on the way.
        // The cowboy is put back two units beside it each time, so he stays near it while the
        // earlier hints run out.
        if (auto* pickup = record->pickups.front().Get())
            cowboy->GetTransform().SetPosition(pickup->GetTransform().Position() + glm::vec3(2.0f, 0, 0));
        // A level-up's choice would hold the game (and the hints' time) until a card is taken.
        record->gameInterface.levelUpPopup->SetActive(false);
        Step();
    }
    EXPECT_TRUE(FirstRunHints::WasShown(Hint::Pickups));

    // The next run, in the same store: the hints already shown stay away.
    ServiceLocator::Get<Dw::Services::GameState::GameStateService>()->Reset();
    Step(2);
    FirstRunHints* next = ServiceLocator::Get<Level::LevelRunRecord>()->gameInterface.hints;
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, hints);
    // Looks at each frame for two seconds rather than once, since a hint shown again by mistake
    // might come up late or for a short time.
    for (int i = 0; i < 120; ++i) {
        EXPECT_NE(next->Showing(), Hint::Move);
        EXPECT_NE(next->Showing(), Hint::Pickups);
        Step();
    }
}

TEST_F(Level1Scene, ThePauseButtonOpensThePausePanelForATouch) {
    UI::PauseButton* pause = record->gameInterface.pauseButton;
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->button.Get(), nullptr);
    Dw::Gameplay::Popups::PausePopup* panel = record->gameInterface.pausePopup;
    ASSERT_FALSE(panel->IsShown());
    // A touch, not a mouse: what a phone player has.
    glm::vec3 corners[4];
    pause->button->GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    // Down and up carry the same finger id, here 3, so that they count as one touch. They are a
    // frame apart, and the panel is checked after the release, when the tap is complete.
    Engine::Input::Enqueue(Engine::InputEvent::Touch(Engine::InputEventType::TouchDown, 3, centre));
    Step();
    Engine::Input::Enqueue(Engine::InputEvent::Touch(Engine::InputEventType::TouchUp, 3, centre));
    Step();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "the game stands still under the panel";
    EXPECT_EQ(level->CowboyEntity()->GetComponent<Dw::Gameplay::Entities::Cowboy::CowboyInput>()->MoveInput(), glm::vec2(0))
        << "the touch was the button's, not the joystick's";
}

}  // namespace

namespace {

// --- Trains cross the convoy's path ------------------------------------------------------------------

/// A road with one train from `side` and nothing else: it crosses at y 80, set off 14 units before.
const Level::LevelDescription& TrainTrial(Level::TrainSide side) {
    // One static slot for each side, so the references returned for left and right stay valid side
    // by side. With a single shared slot, preparing the second road would overwrite the first.
    // Another call for the same side rewrites that side's slot.
    static Level::LevelDescription trials[2];
    Level::LevelDescription& d = trials[side == Level::TrainSide::Left ? 0 : 1];
    // Starts from a full copy of Level1, so the convoy's own wagons and whatever is not changed
    // below remain. Riders and pickups are then removed, so that a loss of health can be put down
    // to the train.
    d = *Dw::LoadedLevel1();
    d.finishLine = 200.0f;
    d.enemyGroups.clear();
    d.pickups.clear();
    // The train crosses at y 80 and is triggered at y 66, which is the 14 units of lead the convoy
    // gets.
    d.trains = {Level::TrainDescription{side, 80.0f, 66.0f}};
    return d;
}

TEST_F(Level1Scene, ATrainHurtsAConvoyLeftAloneAndSlowdownOrAccelerateLetsItPass) {
    // The roads get scene names of their own, under which the cases below load them like any other
    // level. They have to be registered before the first load.
    Level::RegisterLevelScene("TrainFromTheLeft", TrainTrial(Level::TrainSide::Left));
    Level::RegisterLevelScene("TrainFromTheRight", TrainTrial(Level::TrainSide::Right));
    const struct {
        const char* name;
        const char* scene;
        Engine::Key key;  // pressed as the rails' warning starts; None: nothing is done
        bool hurt;
    } cases[] = {{"left, nothing done", "TrainFromTheLeft", Engine::Key::None, true},
                 {"left, slowdown", "TrainFromTheLeft", Engine::Key::Digit2, false},
                 {"left, accelerate", "TrainFromTheLeft", Engine::Key::Digit3, false},
                 {"right, nothing done", "TrainFromTheRight", Engine::Key::None, true},
                 {"right, slowdown", "TrainFromTheRight", Engine::Key::Digit2, false},
                 {"right, accelerate", "TrainFromTheRight", Engine::Key::Digit3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow(c.scene));
        Step();
        auto* run = ServiceLocator::Get<Level::LevelRunRecord>();
        auto* column = ServiceLocator::Get<Level::LevelController>()->ConvoyEntity();
        ASSERT_TRUE(run && column);
        // The road has one train and so exactly one warning; the line after this takes the first
        // element and needs the list not to be empty.
        ASSERT_EQ(run->railWarnings.size(), 1u);
        const auto& warning = run->railWarnings.front();
        float warnedAt = -1.0f, onRoadAt = -1.0f;
        bool pressed = false;
        // Runs until the convoy is at y 100, 20 units past the crossing, so the train has had its
        // chance to hit. The limit of one simulated minute ends the case if the convoy does not
        // get there.
        for (int i = 0; i < 60 * 60 && column->GetTransform().Position().y < 100.0f; ++i) {
            // Minus one stands for not yet seen. Both times are taken once, on the first frame
            // that shows the event, so later frames of the same warning or crossing do not move
            // them.
            if (warning->IsWarning() && warnedAt < 0) warnedAt = static_cast<float>(Engine::Time::TimeSinceStart());
            const auto* train = warning->train.Get();
            // The train counts as on the road once it is active and less than 9 units from the
            // middle, whichever side it comes from. The pointer is checked in each frame before it
            // is used.
            if (onRoadAt < 0 && train && train->GetSceneObject().ActiveInHierarchy() && std::abs(train->GetTransform().Position().x) < 9.0f)
                onRoadAt = static_cast<float>(Engine::Time::TimeSinceStart());
            // The skill is asked for once, at the first sign of the warning, which is the earliest
            // a player could react. Cases without a key skip this and let the convoy roll on
            // unchanged.
            if (warnedAt >= 0 && !pressed && c.key != Engine::Key::None) {
                Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(c.key));
                Engine::Input::Enqueue(Engine::InputEvent::KeyReleased(c.key));
                pressed = true;
            }
            Step();
        }
        ASSERT_GE(warnedAt, 0.0f) << "the rails never warned";
        ASSERT_GE(onRoadAt, 0.0f) << "the train never reached the road";
        // Two absolute times are subtracted: a warning at 20.0 s and a train on the road at 22.1 s
        // leave 2.1 s, which is enough. The two checks before this one keep an unset -1 out of the
        // calculation.
        EXPECT_GE(onRoadAt - warnedAt, 1.5f) << "the warning comes at least 1.5 s before the train";
        const auto* health = column->Health();
        // A convoy that is hit must lose more than 20 points, so a scratch does not count: with a
        // maximum of 300 it has to be below 280. In the other cases not a single point may be
        // missing.
        if (c.hurt)
            EXPECT_LT(health->CurrentHealth(), health->MaxHealth() - 20) << "a convoy left alone is run into";
        else
            EXPECT_EQ(health->CurrentHealth(), health->MaxHealth()) << "the train passes ahead of it or behind it";
        EXPECT_FALSE(warning->IsWarning()) << "dark once the train has passed";
    }
}

}  // namespace
