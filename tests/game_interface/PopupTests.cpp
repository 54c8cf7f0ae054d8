// Popups: shown on request through the manager, the game paused while any is shown, the end-of-run
// restart rules, and the pause panel opened by Escape and by losing the window's focus.
#include "InterfaceTestSupport.h"

#include "engine/input/InputEvent.h"
#include "game/Services/Stats/StatModifier.h"

namespace InterfaceTests {
namespace {

using Orbelle::Dustwain::Services::Stats::StatId;
using Orbelle::Dustwain::Services::Stats::StatModifier;

// Drives the popups through the manager's requests, their own buttons, the Escape key and the
// application's pause signal, and reads the outcome from their visibility and the global time
// scale. Each shown popup holds the pause for itself, so the game runs again only when the last
// hold is gone. Hide plays an animation and needs time to pass, while SetActive(false) takes
// effect at once. Restarts go through a pending scene load that the next Step carries out, after
// which ui refers to the newly built interface.
class PopupTest : public InterfaceTest {};

TEST_F(PopupTest, EveryPopupStartsHiddenAndTheGameRuns) {
    StartInterface();
    for (const Engine::Component* popup : std::initializer_list<const Engine::Component*>{ui.levelUpPopup, ui.winPopup, ui.losePopup, ui.pausePopup})
        EXPECT_FALSE(Shown(popup)) << popup->Name();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    // Find maps an id to its popup. The pause panel has no id, so None gives null and the tests
    // open it directly instead.
    EXPECT_EQ(ui.popupManager->Find(PopupId::WinPopup), ui.winPopup);
    EXPECT_EQ(ui.popupManager->Find(PopupId::None), nullptr) << "the pause panel cannot be requested";
}

TEST_F(PopupTest, ARequestShowsItsPopupAndPausesUntilEveryPopupIsGone) {
    StartInterface();
    Request(PopupId::LevelUpPopup);
    EXPECT_TRUE(Shown(ui.levelUpPopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    Request(PopupId::LosePopup);  // no queue: both are shown
    EXPECT_TRUE(Shown(ui.levelUpPopup));
    EXPECT_TRUE(Shown(ui.losePopup));

    ui.levelUpPopup->Hide();
    // The hide animation ends although the time scale is zero, so popups must animate on unscaled
    // time; otherwise a paused game could never close one.
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(ui.levelUpPopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f) << "the lose popup still holds the pause";
    // The last hold goes with the deactivation itself: the scale is back at 1 without a frame in
    // between.
    ui.losePopup->SetActive(false);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// A run ends once: of the two end popups only the one asked for first shows, even when both are asked
// for in the same frame; the other shows once the first has gone, and the level-up popup beside either.
TEST_F(PopupTest, OnlyOneEndPopupShowsAtATime) {
    StartInterface();
    // Both orders are tried, since the rule is about which popup came first and not about which
    // one it is.
    for (const auto& [first, second] : {std::pair{PopupId::LosePopup, PopupId::WinPopup}, std::pair{PopupId::WinPopup, PopupId::LosePopup}}) {
        SCOPED_TRACE(Engine::ToString(first));
        Request(first);
        // The refused request is not kept for later, which is why the second popup has to be asked
        // for again once the first is gone.
        Request(second);
        Request(PopupId::LevelUpPopup);
        Step();
        EXPECT_TRUE(Shown(ui.popupManager->Find(first)));
        EXPECT_FALSE(Shown(ui.popupManager->Find(second)));
        EXPECT_TRUE(Shown(ui.levelUpPopup));
        ui.popupManager->Find(first)->SetActive(false);
        Request(second);
        EXPECT_TRUE(Shown(ui.popupManager->Find(second)));
        // Both rounds share one interface, so everything is closed before the next pair starts.
        ui.popupManager->Find(second)->SetActive(false);
        ui.levelUpPopup->SetActive(false);
    }
}

TEST_F(PopupTest, RequestsForUnknownIdsAreIgnored) {
    StartInterface();
    // The second value is no declared popup id; neither may show a popup or leave the game paused.
    for (PopupId id : {PopupId::None, static_cast<PopupId>(12345)}) Request(id);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(ui.pausePopup));
}

TEST_F(PopupTest, TheWinPopupPausesEvenDuringTheLevelUpHide) {
    StartInterface();
    Request(PopupId::LevelUpPopup);
    // Lets the show animation finish, so the hide starts from a fully open popup.
    StepSeconds(0.3f);
    ui.levelUpPopup->Hide();
    // Two frames into the hide, the level-up popup is still closing when the win popup arrives.
    // When that hide ends it may release only its own hold, not the win popup's.
    Step(2);
    Request(PopupId::WinPopup);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(ui.levelUpPopup));
    EXPECT_TRUE(Shown(ui.winPopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
}

TEST_F(PopupTest, ADestroyedPopupNeverLeavesTheGamePaused) {
    StartInterface();
    Request(PopupId::WinPopup);
    ASSERT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    // The popup's object is torn down while shown, as a reload does.
    Engine::World::Instance().Destroy(&ui.winPopup->GetSceneObject());
    Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    // The hold itself must be gone, not just the scale back at 1: one left behind would belong to
    // a popup that no longer exists.
    EXPECT_TRUE(timeScale->TimeScaleOverrides().empty());
}

TEST_F(PopupTest, WinRestartOnlyReloadsTheLevel) {
    StartServices();
    StartInterface();
    // Progress and coins are moved away from their starting values first, so a reset by mistake
    // would show in the comparisons below.
    stats->AddStatModifier(StatModifier(StatId::CowboyDamage, 2.0f));
    experience->ChangeXp(1000);
    currency->ChangeCurrencyAmount(Currency::Coins, 640);
    const auto level = experience->CurrentLevel();
    const auto coins = currency->GetCurrencyAmount(Currency::Coins);
    Request(PopupId::WinPopup);
    Request(PopupId::WinPopup);  // a second request changes nothing

    ASSERT_NE(ui.winPopup, nullptr);
    ui.winPopup->GetSceneObject().GetTransform().Find("Safe Area/Content/Restart Button")->GetSceneObject().GetComponent<Engine::Button>()->Press();
    // Pressing only queues the load. The scene is rebuilt in the Step that follows, not inside the
    // button's own call.
    EXPECT_TRUE(Engine::SceneLoader::HasPendingLoad());
    Step();
    // StartInterface made the first build and the reload the second, so the double request led to
    // a single reload.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(experience->CurrentLevel(), level);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::Coins), coins);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f) << "the new level runs";
    // ui now points to the rebuilt popup, which starts hidden like any other.
    EXPECT_FALSE(Shown(ui.winPopup));
}

TEST_F(PopupTest, LoseRestartStartsAFreshRun) {
    StartServices();
    StartInterface();
    stats->AddStatModifier(StatModifier(StatId::CowboyDamage, 2.0f));
    experience->ChangeXp(1000);
    currency->ChangeCurrencyAmount(Currency::Coins, 640);
    Request(PopupId::LosePopup);

    // The same kind of button as on the win popup, but here the level, the experience and the
    // coins go back to their starting values.
    ui.losePopup->GetSceneObject().GetTransform().Find("Safe Area/Content/Restart Button")->GetSceneObject().GetComponent<Engine::Button>()->Press();
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(experience->CurrentLevel(), 0);
    EXPECT_EQ(experience->CurrentXp(), 0);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::Coins), settings->StartingCoins());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(PopupTest, EscapeOpensThePausePanelAndEscapeAgainResumes) {
    StartInterface();
    Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::Escape));
    Step();
    EXPECT_TRUE(Shown(ui.pausePopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    // The release between the two presses makes the second one a new press and not a key still
    // held down.
    Engine::Input::Enqueue(Engine::InputEvent::KeyReleased(Engine::Key::Escape));
    Step();
    Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::Escape));
    Step();
    // Resuming plays the hide animation, and the pause is held until it ends.
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(ui.pausePopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(PopupTest, LosingTheWindowsFocusPausesTheRun) {
    StartInterface();
    Engine::Application::SetPaused(true);
    // No Step comes before this check: the panel must open within the call, as a program that
    // loses focus may get no further frame.
    EXPECT_TRUE(Shown(ui.pausePopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    Engine::Application::SetPaused(false);  // back in focus: the panel waits for the player
    Step();
    EXPECT_TRUE(Shown(ui.pausePopup));
}

TEST_F(PopupTest, ThePausePanelsButtons) {
    StartServices();
    StartInterface();
    // This reference and the helper below belong to the first build of the interface and must not
    // be used after the restart.
    Engine::Transform& content = *ui.pausePopup->GetSceneObject().GetTransform().Find("Safe Area/Content");
    const auto press = [&](const char* name) { content.Find(name)->GetSceneObject().GetComponent<Engine::Button>()->Press(); };

    // The panel is activated directly, since no id can request it.
    ui.pausePopup->SetActive(true);
    press("Resume Button");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown(ui.pausePopup));
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);

    currency->ChangeCurrencyAmount(Currency::Coins, 640);
    ui.pausePopup->SetActive(true);
    press("Restart Button");
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::Coins), settings->StartingCoins()) << "a restart is a fresh run";

    ui.pausePopup->SetActive(true);
    // The restart replaced the interface, so the content is looked up again through ui.
    Engine::Transform& fresh = *ui.pausePopup->GetSceneObject().GetTransform().Find("Safe Area/Content");
    fresh.Find("Quit Button")->GetSceneObject().GetComponent<Engine::Button>()->Press();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

}  // namespace
}  // namespace InterfaceTests
