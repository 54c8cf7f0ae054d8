// The HUD displays bound to services: coins in their short form with a punch on each change, the level
// shown from 1, and the level-state banner following the enemy count and the hazard flag.
#include "InterfaceTestSupport.h"

#include "game/Common/BindableProperties/BindableProperty.h"

namespace InterfaceTests {
namespace {

using Orbelle::Common::BindableProperties::BindableProperty;
using LevelState = UI::LevelStateDisplay::LevelState;

class HudTest : public InterfaceTest {
protected:
    // The path is relative to the display's own transform. The result of Find is used unchecked,
    // so the path must name an existing child.
    Engine::Text* TextOf(Engine::Component* display, const char* path) {
        return display->GetSceneObject().GetTransform().Find(path)->GetSceneObject().GetComponent<Engine::Text>();
    }
};

TEST_F(HudTest, CoinsShowTheBalanceInShortFormAndPunchOnAChange) {
    Engine::Json document = ShippedGameSettingsJson();
    // Changed before the services are built from the document. StartInterface then finds the
    // services running and does not start them again with the shipped values.
    document["startingCoins"] = 1500;
    StartServices(&document);
    StartInterface();
    Engine::Text* text = TextOf(ui.currencyDisplay, "Coins Text");
    EXPECT_EQ(text->GetText(), "1.5K") << "correct from the first frame";

    Engine::Transform& coins = ui.currencyDisplay->GetTransform();
    currency->ChangeCurrencyAmount(Currency::Coins, 10845);
    // 1500 + 10845 = 12345, shown as 12.3K. The text follows at once, before a frame has run,
    // while the punch needs frames to show.
    EXPECT_EQ(text->GetText(), "12.3K");
    Step(6);
    EXPECT_NE(coins.LocalScale(), glm::vec3(1.0f)) << "the change punches the counter";
    StepSeconds(0.5f);
    EXPECT_EQ(coins.LocalScale(), glm::vec3(1.0f));

    // A second change within the punch finishes the first one before starting again.
    currency->ChangeCurrencyAmount(Currency::Coins, 1);
    // Three frames are 0.05 seconds, well inside the punch. If the next one started from the
    // enlarged scale, the counter would not come back to exactly 1.
    Step(3);
    currency->ChangeCurrencyAmount(Currency::Coins, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(coins.LocalScale(), glm::vec3(1.0f));
}

TEST_F(HudTest, TheLevelIsShownFromOneThroughTheFormat) {
    StartInterface();
    Engine::Text* text = TextOf(ui.experienceDisplay, "Level Text");
    EXPECT_EQ(ui.experienceDisplay->LevelTextFormat(), "<size=80%>LVL</size>{0}");
    // The level is counted from 0 inside and shown with one added, so the first level reads 1.
    EXPECT_EQ(text->GetText(), "<size=80%>LVL</size>1");
    experience->ForceLevelUp();
    EXPECT_EQ(text->GetText(), "<size=80%>LVL</size>2");
    ui.experienceDisplay->SetLevelTextFormat("{0} of {0}");
    ui.experienceDisplay->SetLevelText(8);
    // SetLevelText takes the inner level, so 8 is shown as 9, and each {0} in the format is
    // replaced, not just the first.
    EXPECT_EQ(text->GetText(), "9 of 9");
}

// The experience bar under the level: its fill follows the experience towards the next level, empties
// at a level-up, and is left alone (no rebuild) while nothing changes.
TEST_F(HudTest, TheExperienceBarFillsTowardsTheNextLevel) {
    StartInterface();
    ASSERT_NE(ui.experienceBarDisplay, nullptr);
    auto* fill = ui.experienceBarDisplay->fillImage.Get();
    ASSERT_NE(fill, nullptr);
    Step();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    const auto& curve = settings->ExperienceSettingsData().LevelExperience();
    ASSERT_GE(curve.size(), 3u);
    experience->ChangeXp(curve[1] / 2);
    Step();
    EXPECT_NEAR(fill->FillAmount(), static_cast<float>(curve[1] / 2) / static_cast<float>(curve[1]), 1e-5f);
    const int rebuilds = fill->GeometryRebuildCount();
    Step(5);
    EXPECT_EQ(fill->GeometryRebuildCount(), rebuilds) << "an unchanged bar rebuilds nothing";
    experience->ForceLevelUp();
    Step();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
}

class BannerTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        StartInterface();
        owner = Engine::SceneObject::Create("Level");
        // The banner exists only after StartInterface has filled ui, so binding comes last.
        ui.levelStateDisplay->Bind(*owner, enemyCount, hazard);
    }
    /// The one panel shown, or "" when none or several are.
    std::string ShownPanel() const {
        // Counts the active panels as well as naming one, so two panels left on at the same time
        // give "" and fail a test instead of passing by luck.
        std::string shown;
        int count = 0;
        for (LevelState state : {LevelState::Clear, LevelState::Enemy, LevelState::Hazard})
            if (ui.levelStateDisplay->GetLevelStateInfoDisplay(state)->GetSceneObject().ActiveSelf()) {
                shown = ui.levelStateDisplay->GetLevelStateInfoDisplay(state)->Name();
                ++count;
            }
        return count == 1 ? shown : "";
    }
    Engine::Text* Count() const {
        return ui.levelStateDisplay->GetTransform().Find("Enemy Panel/Enemy Count Badge/Enemy Count Text")->GetSceneObject().GetComponent<Engine::Text>();
    }
    // Members of the fixture, so they outlive the world, which TearDown shuts down before the
    // fixture is destroyed; a banner that unbinds then still finds them alive.
    BindableProperty<int> enemyCount{0};
    BindableProperty<bool> hazard{false};
    Engine::SceneObject* owner = nullptr;
};

TEST_F(BannerTest, FollowsEnemiesAndHazards) {
    EXPECT_EQ(ShownPanel(), "Clear Panel");
    enemyCount.SetValue(3);
    // The number changes at once, while the panel changes only after the fold, hence the time step
    // before the next check.
    EXPECT_EQ(Count()->GetText(), "3");
    StepSeconds(0.5f);
    EXPECT_EQ(ShownPanel(), "Enemy Panel");

    hazard.SetValue(true);
    StepSeconds(0.5f);
    EXPECT_EQ(ShownPanel(), "Hazard Panel");
    enemyCount.SetValue(5);  // enemies during a hazard leave the banner on the hazard
    StepSeconds(0.5f);
    EXPECT_EQ(ShownPanel(), "Hazard Panel");
    // The count is kept up to date even while the enemy panel is hidden, so it is right when the
    // hazard ends.
    EXPECT_EQ(Count()->GetText(), "5");

    hazard.SetValue(false);  // the hazard ends with enemies left
    StepSeconds(0.5f);
    EXPECT_EQ(ShownPanel(), "Enemy Panel");
    enemyCount.SetValue(0);  // the last one dies
    StepSeconds(0.5f);
    EXPECT_EQ(ShownPanel(), "Clear Panel");
    EXPECT_EQ(ui.levelStateDisplay->GetTransform().LocalScale().y, 1.0f);
}

TEST_F(BannerTest, AChangeFoldsShutSwapsAndUnfolds) {
    enemyCount.SetValue(1);
    // Six frames are partway into the fold. By 0.25 seconds the panel has been swapped, and by
    // 0.45 seconds the banner is fully open again.
    StepSeconds(0.1f);
    const float folding = ui.levelStateDisplay->GetTransform().LocalScale().y;
    EXPECT_GT(folding, 0.0f);
    EXPECT_LT(folding, 1.0f);
    EXPECT_EQ(ShownPanel(), "Clear Panel") << "the panel swaps when the banner is shut";
    StepSeconds(0.15f);
    EXPECT_EQ(ShownPanel(), "Enemy Panel");
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(ui.levelStateDisplay->GetTransform().LocalScale().y, 1.0f);
}

TEST_F(BannerTest, AChangeDuringAFoldFinishesItFirst) {
    enemyCount.SetValue(2);
    StepSeconds(0.1f);
    hazard.SetValue(true);  // the enemy fold is finished at once, swapping to the latest state's panel
    // No frame has run since the hazard was set: the swap and the return to full scale both happen
    // inside SetValue. Finishing the old fold reads the current state, so the enemy panel is
    // skipped.
    EXPECT_EQ(ShownPanel(), "Hazard Panel");
    EXPECT_EQ(ui.levelStateDisplay->GetTransform().LocalScale().y, 1.0f);
    StepSeconds(0.1f);
    EXPECT_LT(ui.levelStateDisplay->GetTransform().LocalScale().y, 1.0f) << "then it folds again";
    StepSeconds(0.5f);
    EXPECT_EQ(ShownPanel(), "Hazard Panel");
    EXPECT_EQ(ui.levelStateDisplay->State(), LevelState::Hazard);
}

TEST_F(BannerTest, TheBannerStandsStillWhileAPopupPausesTheGame) {
    Request(PopupId::WinPopup);
    enemyCount.SetValue(4);
    // A full second of frames is far more than a fold takes, so an unchanged panel means that the
    // animation is held and not just slow.
    StepSeconds(1.0f);
    EXPECT_EQ(ShownPanel(), "Clear Panel");
    // Hiding the popup lets the game run on, and the change made during the pause is then carried
    // out without a new one.
    ui.winPopup->SetActive(false);
    StepSeconds(0.5f);
    EXPECT_EQ(ShownPanel(), "Enemy Panel");
}

TEST_F(BannerTest, ADestroyedBannerUnbindsFromTheLevelState) {
    // Makes sure that the banner was really bound; without this, the zero counts below would prove
    // nothing.
    ASSERT_EQ(enemyCount.GetListenerCount(), 1);
    Engine::World::Instance().Destroy(&ui.levelStateDisplay->GetSceneObject());
    Step();
    EXPECT_EQ(enemyCount.GetListenerCount(), 0);
    EXPECT_EQ(hazard.GetListenerCount(), 0);
    enemyCount.SetValue(3);  // reaches no destroyed banner
}

}  // namespace
}  // namespace InterfaceTests
