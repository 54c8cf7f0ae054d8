// The game's debug menus over a running level: their order, and what each control does to the
// services and the level's actors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/Common/ServiceLocator.h"
#include "game/Debug/DebugMenus.h"
#include "game/GameContent.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Popups/BasePopup.h"
#include "game/Plugins/Tinkerdeck/DebugMenuController.h"
#include "game/Plugins/Tinkerdeck/DebugMenuTypes.h"
#include "game/Plugins/Tinkerdeck/DefaultTemplates.h"
#include "game/Plugins/Tinkerdeck/UI/Containers.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultButton.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultCheckBox.h"
#include "game/Plugins/Tinkerdeck/UI/DefaultDropdown.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/GameState/GameStateService.h"
#include "game/Services/Perks/PerkAppliedEvent.h"
#include "game/Services/Perks/PerksService.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"
#include "tests/support/MouseClick.h"

namespace {

using namespace Orbelle::Dustwain;
using Orbelle::Common::ServiceLocator;
using Services::Perks::PerkId;
namespace UI = Gameplay::UI;

// Fixture that brings up the game with the actors sandbox and an open debug menu. The helpers
// reach the controls in two ways: Open and Click call a control's handler directly, whatever lies
// over it, while ClickControl sends a mouse click, which has to hit the control on the screen.
class GameDebugMenuTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    // The screen size, the content root and the registrations come first, since the menu and the
    // scene loaded below are built from them. The sandbox gets two frames before the menu is shown
    // over it, and one more follows so that tests begin with the menu already open.
    void SetUp() override {
        Engine::Screen::SetSize(540, 960);
        Engine::Resources::SetContentRoot(DUSTWAIN_SOURCE_DIR "/content");
        RegisterGameContent();
        Samples::RegisterActorsSandbox();
        Debug::RegisterDebugMenus();
        Tinkerdeck::DefaultTemplates::Register();
        Orbelle::Common::Init::Bootstrapper::Initialize();
        m_menu = Tinkerdeck::DebugMenuLoading::LoadDefaultDebugMenu();
        Engine::SceneLoader::LoadSceneNow(Samples::ActorsSandboxSceneName);
        Step(2);
        m_menu->SetDebugMenuShown(true);
        Step();
    }
    void TearDown() override { engineScope.End(); }
    // Frames have a fixed length of 1/60 s, so a count is also a span of game time: Step(60) plays
    // one second.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    // Looks the level up on each call, so after a restart it gives the new one; don't keep its
    // result across a reload. It dereferences without a check, so a level must be registered when
    // it is called.
    static Gameplay::Level::LevelController& Level() { return *ServiceLocator::Get<Gameplay::Level::LevelController>(); }

    // Opens the menu's section by its toggle's title.
    void Open(const std::string& menu) {
        // Searches only the direct children of the selection section's content. Children without a
        // check box are passed over by the null test below.
        auto* section = m_menu->m_selectionSection.Get()->GetComponent<Tinkerdeck::UI::MenuSection>();
        Engine::Transform& content = *section->content.Get();
        for (int i = 0; i < content.ChildCount(); ++i) {
            auto* box = content.GetChild(i).GetSceneObject().GetComponent<Tinkerdeck::UI::DefaultCheckBox>();
            if (box && box->m_title.Get()->GetText() == menu) {
                // Passes true instead of flipping the toggle, so opening a section never asks for
                // it to be closed. The frame after it lets the section appear before its controls
                // are used.
                box->OnToggleChanged(true);
                Step();
                return;
            }
        }
        // FAIL() leaves only this helper: the failure is recorded, but the calling test goes on
        // with its next line.
        FAIL() << "no menu " << menu;
    }
    // Clicks the button titled `title` anywhere in the menu.
    void Click(const std::string& title) {
        std::vector<Tinkerdeck::UI::DefaultButton*> buttons;
        // The true includes inactive objects, so a button is found even when its section or the
        // whole menu is hidden. The first one with the title wins.
        m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultButton>(buttons, true);
        for (auto* button : buttons)
            if (button->m_titleText.Get()->GetText() == title) {
                // Calls the handler itself, so neither the button's place on the screen nor
                // anything covering it matters. One frame then runs, which checks on moving actors
                // must allow for.
                button->OnButtonClicked();
                Step();
                return;
            }
        FAIL() << "no button " << title;
    }
    // The check box titled `title` anywhere in the menu, or null.
    Tinkerdeck::UI::DefaultCheckBox* CheckBox(const std::string& title) const {
        std::vector<Tinkerdeck::UI::DefaultCheckBox*> boxes;
        // Hidden boxes are included, so a result may be inactive; a caller that needs a visible
        // one tests that itself, as ClickControl does.
        m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultCheckBox>(boxes, true);
        for (auto* box : boxes)
            if (box->m_title.Get()->GetText() == title) return box;
        return nullptr;
    }
    // Clicks the shown control titled `title` with the mouse, as a tester would.
    void ClickControl(const std::string& title) {
        std::vector<Tinkerdeck::UI::DefaultButton*> buttons;
        // Without the true of Click, only active buttons are collected, because a mouse click
        // can't reach a hidden one.
        m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultButton>(buttons);
        for (auto* button : buttons)
            if (button->m_titleText.Get()->GetText() == title) {
                TestSupport::ClickWithTheMouse(*button->GetSceneObject().GetComponent<Engine::InterfaceRect>());
                return;
            }
        // Check boxes are tried only when no shown button has the title. CheckBox finds hidden
        // ones too, hence the extra test for being active.
        if (auto* box = CheckBox(title); box && box->GetSceneObject().ActiveInHierarchy()) {
            TestSupport::ClickWithTheMouse(*box->GetSceneObject().GetComponent<Engine::InterfaceRect>());
            return;
        }
        FAIL() << "no shown control " << title;
    }
    // Keeps the controller's own order, so a comparison with the result checks the order as well
    // as the names.
    std::vector<std::string> MenuNames() const {
        std::vector<std::string> names;
        for (const auto& menu : m_menu->m_menus) names.push_back(menu->Name());
        return names;
    }

    // Set by SetUp and not owned by the fixture. Tests go on using it after loading another level,
    // since the menu isn't part of the scene.
    Tinkerdeck::DebugMenuController* m_menu = nullptr;
};

}  // namespace

TEST_F(GameDebugMenuTest, TheMenusAreListedByName) {
    // Compares the whole list, so an added, missing or moved menu fails. The place of "Perks",
    // index 3, is also what the last test uses to reach that menu.
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"General", "Horses", "Outfits", "Perks"}));
}

TEST_F(GameDebugMenuTest, AddCoinsWithTheSliderUntouchedAddsOneHundred) {
    auto& currency = *ServiceLocator::Get<Services::Currency::CurrencyService>();
    // Taken first because the purse may not start empty; only the difference is checked.
    const std::int64_t before = currency.GetCurrencyAmount(Services::Currency::Currency::Coins);
    Open("General");
    Click("Add Coins");
    EXPECT_EQ(currency.GetCurrencyAmount(Services::Currency::Currency::Coins), before + 100);
    EXPECT_TRUE(m_menu->IsDebugMenuShown());  // it stays open
}

TEST_F(GameDebugMenuTest, LevelUpRaisesTheLevelAndClosesTheMenu) {
    auto& experience = *ServiceLocator::Get<Services::Experience::ExperienceService>();
    const auto before = experience.CurrentLevel();
    Open("General");
    Click("Level Up");
    // Checks a rise of exactly one level, whatever level the run began with.
    EXPECT_EQ(experience.CurrentLevel(), before + 1);
    EXPECT_FALSE(m_menu->IsDebugMenuShown());
}

TEST_F(GameDebugMenuTest, InvulnerableAndTeleportActOnTheRunningLevel) {
    Open("General");
    std::vector<Tinkerdeck::UI::DefaultCheckBox*> boxes;
    m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultCheckBox>(boxes, true);
    Tinkerdeck::UI::DefaultCheckBox* invulnerable = nullptr;
    for (auto* box : boxes)
        if (box->m_title.Get()->GetText() == "Invulnerable") invulnerable = box;
    // Stops the test here when the box is missing, before the pointer is used below.
    ASSERT_NE(invulnerable, nullptr);
    // The handler is given the wanted state, so on and then off are checked as two separate
    // requests and the level is left with a vulnerable convoy.
    invulnerable->OnToggleChanged(true);
    EXPECT_TRUE(Level().ConvoyEntity()->Health()->IsInvulnerable());
    invulnerable->OnToggleChanged(false);
    EXPECT_FALSE(Level().ConvoyEntity()->Health()->IsInvulnerable());

    // Read before the jump, which must change only the distance along y and leave the convoy in
    // its lane.
    const float convoyX = Level().ConvoyEntity()->GetTransform().Position().x;
    Click("Teleport to Train");
    // One frame has run since: the convoy may have rolled on a little.
    EXPECT_NEAR(Level().ConvoyEntity()->GetTransform().Position().y, 230.0f, 0.1f);
    EXPECT_FLOAT_EQ(Level().ConvoyEntity()->GetTransform().Position().x, convoyX);
    // The cowboy moves in that frame too and gets twice the margin: 0.2 in 1/60 s allows 12 units
    // per second, against 6 for the convoy's 0.1.
    EXPECT_NEAR(Level().CowboyEntity()->GetTransform().Position().y, 230.0f, 0.2f);
}

TEST_F(GameDebugMenuTest, AddCarbineAltWagonAddsACarbineWagon) {
    // The sandbox convoy may already have wagons, so the count is compared with this one and not
    // with a fixed number.
    const std::size_t before = Level().ConvoyEntity()->wagons.size();
    Open("General");
    Click("Add Carbine Alt Wagon");
    EXPECT_EQ(Level().ConvoyEntity()->wagons.size(), before + 1);
}

TEST_F(GameDebugMenuTest, HorsesSwapTheCowboysHorse) {
    Open("Horses");
    Click("Hell Stallion");
    // Compares the objects themselves: the current horse must be the very object the cowboy holds
    // for this kind, not just one like it.
    EXPECT_EQ(Level().CowboyEntity()->CurrentHorseObject(), Level().CowboyEntity()->hellStallionObject.Get());
    EXPECT_FALSE(m_menu->IsDebugMenuShown());
    // Choosing a horse closed the menu, so it is opened again for the second choice.
    m_menu->SetDebugMenuShown(true);
    Step();
    Click("Base Horse");
    EXPECT_EQ(Level().CowboyEntity()->CurrentHorseObject(), Level().CowboyEntity()->baseHorseObject.Get());
}

TEST_F(GameDebugMenuTest, ApplyPerkAppliesTheChosenPerkEachTimeItIsPressed) {
    // Pins the first entry and the length of the list, whose positions the dropdown uses as its
    // values.
    EXPECT_EQ(Debug::PerksDebugMenu::PerkList().front(), PerkId::CowboyAttackRange);
    EXPECT_EQ(Debug::PerksDebugMenu::PerkList().size(), 7u);
    std::vector<std::string> applied;
    // Records the id of each applied perk in order, so both the number of presses that worked and
    // the perk they applied can be checked at the end.
    struct Listener {
        std::vector<std::string>* applied;
        void On(const Services::Perks::PerkAppliedEvent& e) { applied->push_back(std::to_string(static_cast<int>(e.PerkSettingsData().PerkId()))); }
    } listener{&applied};
    // The delegate points at the local listener. The removal below passes one made from the same
    // object and method, so that it names this registration.
    Relaywork::EventManager::Instance().AddListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::On));
    Open("Perks");
    // Choose the damage perk in the dropdown, then press twice.
    std::vector<Tinkerdeck::UI::DefaultDropdown*> dropdowns;
    m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultDropdown>(dropdowns, true);
    ASSERT_EQ(dropdowns.size(), 1u);
    const auto perks = Debug::PerksDebugMenu::PerkList();
    // The dropdown reports a position, so the perk is turned into its index in the list. Both
    // iterators must belong to one container, which is why the list is first stored in a variable.
    const int damage = static_cast<int>(std::find(perks.begin(), perks.end(), PerkId::CowboyDamage) - perks.begin());
    dropdowns[0]->OnDropdownChanged(damage);
    Click("Apply Perk");
    Click("Apply Perk");
    Relaywork::EventManager::Instance().RemoveListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::On));
    const std::string id = std::to_string(static_cast<int>(PerkId::CowboyDamage));
    // Two equal ids show that the choice survives the first press and that each press applies the
    // perk exactly once.
    EXPECT_EQ(applied, (std::vector<std::string>{id, id}));
    EXPECT_TRUE(m_menu->IsDebugMenuShown());
}

// The menu outlives the level: after a restart every control reads and acts on the new level, not the
// one it was used on before.
TEST_F(GameDebugMenuTest, AfterARestartEveryControlReadsAndActsOnTheNewLevel) {
    Open("General");
    ClickControl("Invulnerable");
    Step();
    ASSERT_TRUE(Level().ConvoyEntity()->Health()->IsInvulnerable());
    // Keeps the id and not the pointer: the old convoy is gone after the restart, and a new object
    // could be given the same address.
    const std::int64_t oldConvoy = Level().ConvoyEntity()->GetInstanceID();

    // The new level isn't there at once, so the loop below waits for up to 600 frames, ten seconds
    // of game time, and stops as soon as a convoy with another id appears.
    ServiceLocator::Get<Services::GameState::GameStateService>()->Reset();
    for (int i = 0; i < 600; ++i) {
        Step();
        // Asks the locator directly because there may be no level, or one without a convoy, in the
        // middle of the restart; Level() would dereference null.
        auto* level = ServiceLocator::Get<Gameplay::Level::LevelController>();
        if (level && level->ConvoyEntity() && level->ConvoyEntity()->GetInstanceID() != oldConvoy) break;
    }
    ASSERT_NE(Level().ConvoyEntity()->GetInstanceID(), oldConvoy) << "the level was built again";
    Step(2);
    ASSERT_TRUE(m_menu->IsDebugMenuShown()) << "the menu lives on, still open";

    // The toggle shows the new convoy, which takes damage.
    Tinkerdeck::UI::DefaultCheckBox* invulnerable = CheckBox("Invulnerable");
    ASSERT_NE(invulnerable, nullptr);
    EXPECT_FALSE(invulnerable->m_toggle.Get()->IsOn()) << "the new convoy is not invulnerable";
    auto* health = Level().ConvoyEntity()->Health();
    // Measured, not assumed, so the test doesn't depend on the convoy's settings. With 100 health
    // the first hit leaves 90, and the hit taken while invulnerable must leave it at 90.
    const auto full = health->CurrentHealth();
    health->Change(-10, nullptr);
    EXPECT_EQ(health->CurrentHealth(), full - 10);
    // One click makes the new convoy invulnerable, the next one vulnerable again.
    ClickControl("Invulnerable");
    Step();
    EXPECT_TRUE(invulnerable->m_toggle.Get()->IsOn());
    EXPECT_TRUE(health->IsInvulnerable());
    health->Change(-10, nullptr);
    EXPECT_EQ(health->CurrentHealth(), full - 10);
    ClickControl("Invulnerable");
    Step();
    EXPECT_FALSE(invulnerable->m_toggle.Get()->IsOn());
    EXPECT_FALSE(health->IsInvulnerable());

    // Coins go to the running game's purse (a restart after a loss emptied it).
    auto& currency = *ServiceLocator::Get<Services::Currency::CurrencyService>();
    // Read again after the restart, since the amount from before it says nothing about the new
    // run.
    const std::int64_t coins = currency.GetCurrencyAmount(Services::Currency::Currency::Coins);
    ClickControl("Add Coins");
    EXPECT_EQ(currency.GetCurrencyAmount(Services::Currency::Currency::Coins), coins + 100);

    // A wagon perk adds its wagon to the new convoy.
    const std::size_t wagons = Level().ConvoyEntity()->wagons.size();
    Open("Perks");
    std::vector<Tinkerdeck::UI::DefaultDropdown*> dropdowns;
    m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultDropdown>(dropdowns, true);
    ASSERT_EQ(dropdowns.size(), 1u);
    const auto perks = Debug::PerksDebugMenu::PerkList();
    // As in the perk test above, the perk is chosen by its index in the list, here through the
    // handler; only the button press that follows is a mouse click.
    dropdowns[0]->OnDropdownChanged(static_cast<int>(std::find(perks.begin(), perks.end(), PerkId::GoodsWagon) - perks.begin()));
    ClickControl("Apply Perk");
    Step();
    EXPECT_EQ(Level().ConvoyEntity()->wagons.size(), wagons + 1);

    // The jump moves the new convoy and cowboy (in the sandbox, past its finish: do it last).
    Open("General");
    ClickControl("Teleport to Train");
    // The margins are wider than in the test that calls the teleport handler directly, as both
    // actors keep moving while the click is played.
    EXPECT_NEAR(Level().ConvoyEntity()->GetTransform().Position().y, 230.0f, 0.2f);
    EXPECT_NEAR(Level().CowboyEntity()->GetTransform().Position().y, 230.0f, 0.3f);
}

// Where the debug button shows it never covers a popup's buttons: every point of every button of the
// level-up, win, lose and pause popups takes the click itself, on a phone, a tall phone with cut-outs
// and a 3:4 tablet (where the perk cards reach the button's height). With no popup open a real click
// on the button opens the menu.
TEST_F(GameDebugMenuTest, TheDebugButtonNeverCoversAPopupsButtons) {
    const struct {
        int width, height;
        int insets[4];
    } screens[] = {{540, 960, {0, 0, 0, 0}}, {1080, 2340, {0, 0, 68, 132}}, {768, 1024, {0, 0, 0, 0}}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        Engine::Screen::SetSize(screen.width, screen.height);
        // Set for every screen, zeros included, because the insets of the tall phone would
        // otherwise stay in force for the tablet.
        Engine::Screen::SetSafeAreaInsets(screen.insets[0], screen.insets[1], screen.insets[2], screen.insets[3]);
        // The menu is open after SetUp, and the first click below must find it closed to show that
        // a click opens it.
        m_menu->SetDebugMenuShown(false);
        ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow(Level1Name));
        Step(3);
        // Fetched after each load, because the popups it points to belong to the level just built.
        auto* record = ServiceLocator::Get<Gameplay::Level::LevelRunRecord>();
        ASSERT_NE(record, nullptr);
        const UI::GameInterface& ui = record->gameInterface;

        auto& debugButton = *m_menu->m_debugButton.Get();
        TestSupport::ClickWithTheMouse(debugButton);
        EXPECT_TRUE(m_menu->IsDebugMenuShown()) << "a click on the button opens the menu";
        Open("General");  // a long list, under the button
        TestSupport::ClickWithTheMouse(debugButton);
        EXPECT_FALSE(m_menu->IsDebugMenuShown()) << "and the next one closes it";
        Step();

        Gameplay::Popups::BasePopup* popups[] = {ui.levelUpPopup, ui.winPopup, ui.losePopup, ui.pausePopup};
        for (Gameplay::Popups::BasePopup* popup : popups) {
            SCOPED_TRACE(popup->GetSceneObject().Name());
            // Shown directly, without playing up to the event that would open it, so all four
            // popups can be tried in one level.
            popup->SetActive(true);
            Step(60);  // the show animation has ended
            std::vector<Engine::Selectable*> buttons;
            popup->GetSceneObject().GetComponentsInChildren<Engine::Selectable>(buttons);
            // Without this check a popup with no active buttons would pass, as the loop below
            // would test nothing.
            ASSERT_FALSE(buttons.empty());
            for (Engine::Selectable* button : buttons) {
                glm::vec3 corners[4];
                button->GetSceneObject().GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
                for (int i = 0; i <= 4; ++i)
                    for (int j = 0; j <= 4; ++j) {
                        // Corners 0 and 2 are opposite, so this walks a 5 by 5 grid from 2% to 98%
                        // of each side. A button 100 wide starting at x = 200 is tried at 202,
                        // 226, 250, 274 and 298, which stays clear of the very edge.
                        const glm::vec2 at(corners[0].x + (corners[2].x - corners[0].x) * (0.02f + 0.24f * i),
                                           corners[0].y + (corners[2].y - corners[0].y) * (0.02f + 0.24f * j));
                        const auto hits = Engine::EventSystem::RaycastAll(at);
                        ASSERT_FALSE(hits.empty());
                        // The first hit is the one that takes the click. It may be the button or
                        // something of the popup drawn on it; only an object under the debug menu
                        // counts as covering it.
                        EXPECT_FALSE(hits.front().gameObject->GetTransform().IsChildOf(m_menu->GetTransform()))
                            << button->Name() << " is covered by the debug menu at " << at.x << ", " << at.y;
                    }
            }
            // Hidden again before the next popup is shown, so that one popup can't cover the
            // buttons of another.
            popup->SetActive(false);
            Step();
        }
    }
}

// The perk list opens over the controls below it: a real click on any entry, the first one over the
// "Apply Perk" button included, picks that perk and applies nothing.
TEST_F(GameDebugMenuTest, EveryPerkCanBePickedFromTheOpenListWithRealClicks) {
    // Counts every applied perk from before the first click to after the last, so a single click
    // that falls through to the button shows up at the end.
    int applied = 0;
    struct Listener {
        int* applied;
        void On(const Services::Perks::PerkAppliedEvent&) { ++*applied; }
    } listener{&applied};
    Relaywork::EventManager::Instance().AddListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::On));
    Open("Perks");
    std::vector<Tinkerdeck::UI::DefaultDropdown*> dropdowns;
    m_menu->GetSceneObject().GetComponentsInChildren<Tinkerdeck::UI::DefaultDropdown>(dropdowns, true);
    ASSERT_EQ(dropdowns.size(), 1u);
    Engine::Dropdown& dropdown = *dropdowns[0]->dropdown.Get();
    // The cast is unchecked and relies on "Perks" being fourth in the list sorted by name. The
    // menu object is used only to read back the choice.
    const auto* menu = static_cast<const Debug::PerksDebugMenu*>(m_menu->m_menus[3].get());
    const auto perks = Debug::PerksDebugMenu::PerkList();
    // Last entry first, so that each pick changes the choice.
    for (int i = static_cast<int>(perks.size()) - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        // Each pick closes the list, so every round has to open it again.
        TestSupport::ClickWithTheMouse(*dropdown.GetSceneObject().GetComponent<Engine::InterfaceRect>());
        Step();
        ASSERT_TRUE(dropdown.IsExpanded());
        std::vector<Engine::Button*> entries;
        // Collected anew in each round, after the list has opened, and only active buttons, so the
        // entries found are the ones on the screen.
        m_menu->GetSceneObject().GetComponentsInChildren<Engine::Button>(entries);
        Engine::Button* entry = nullptr;
        // rfind with position 0 tests for a prefix. The colon belongs to it, so that "Item 1:"
        // wouldn't also match an entry such as "Item 10:".
        for (Engine::Button* button : entries)
            if (button->Name().rfind("Item " + std::to_string(i) + ":", 0) == 0) entry = button;
        ASSERT_NE(entry, nullptr);
        TestSupport::ClickWithTheMouse(*entry->GetSceneObject().GetComponent<Engine::InterfaceRect>());
        Step();
        EXPECT_FALSE(dropdown.IsExpanded());
        // The menu's own choice is checked, not just the dropdown's display, since that is what
        // "Apply Perk" works from.
        EXPECT_EQ(menu->ChosenPerk(), perks[static_cast<std::size_t>(i)]);
    }
    Relaywork::EventManager::Instance().RemoveListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(&listener, &Listener::On));
    EXPECT_EQ(applied, 0) << "no click went through the list to the button below";
}
