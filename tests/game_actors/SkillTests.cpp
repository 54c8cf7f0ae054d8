// Skills: the Idle -> Active -> OnCooldown -> Idle cycle on scaled time, its bus edges, the level's
// three skills, and the button that shows and activates one.
#include "ActorsTestSupport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/Gameplay/Skills/Skill.h"
#include "game/Gameplay/Skills/SkillController.h"
#include "game/Gameplay/Skills/UI/SkillButton.h"

namespace ActorsTests {
namespace {

using Skills::SkillId;
using Skills::SkillState;

// These tests drive one skill through idle, active and cooldown on stepped game time, and check
// both its state and the lines a bus journal collects. UseAccelerate comes first in each test: it
// overrides the accelerate times in the shipped settings, registers them, then builds a level and
// a skill controller, which Accelerate and the button tests read through shared pointers. The
// button fixture builds on the same setup and adds a small canvas, so that presses, colours and
// the cooldown cover can be checked against the skill behind them.
class SkillTest : public ActorsTest {
protected:
    /// Settings whose accelerate skill has these times.
    void UseAccelerate(float activeTime, float cooldown, bool startOnCooldown) {
        // Only the accelerate entry is changed; the other two skills keep whatever the shipped
        // settings give them.
        Engine::Json document = ShippedSettings();
        auto& accelerate = document["skillSettings"]["accelerateSkillSettingsData"];
        accelerate["activeTime"] = activeTime;
        accelerate["cooldown"] = cooldown;
        accelerate["startOnCooldown"] = startOnCooldown;
        RegisterSettings(document);
        // The batch stays open until the controller is assigned to the level, so both objects are
        // wired together before it closes.
        Engine::World::Batch batch;
        level = &MakeLevel();
        controller = Engine::SceneObject::Create("Skills")->AddComponent<Skills::SkillController>();
        level->skillController = controller;
    }
    // Looks the skill up through the controller, so UseAccelerate must have run first; until then
    // the controller pointer is null.
    Skills::Skill& Accelerate() {
        Skills::Skill* skill = nullptr;
        EXPECT_TRUE(controller->TryGetSkill(SkillId::Accelerate, skill));
        return *skill;
    }
    Level::LevelController* level = nullptr;
    Skills::SkillController* controller = nullptr;
};

TEST_F(SkillTest, APressIsActiveForActiveTimeThenCoolsDownThenIsReadyAgain) {
    UseAccelerate(5.0f, 10.0f, false);
    BusJournal journal;
    Skills::Skill& skill = Accelerate();
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::Idle);
    skill.TryActivate();
    skill.TryActivate();  // twice in a row: one start
    // Take hands over the lines gathered so far and empties the journal, so each later check
    // covers only what happened since the one before.
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Skill Accelerate on"});
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::Active);
    StepSeconds(4.95f);
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::Active);
    EXPECT_TRUE(journal.Take().empty());
    // 4.95 s plus 0.1 s makes 5.05 s, just past the 5 s active time.
    StepSeconds(0.1f);
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::OnCooldown);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Skill Accelerate off"});
    // The switch fell somewhere inside the last 0.1 s step, so at most 0.1 s of the 10 s cooldown
    // has gone. That is 0.01 of it, which is the tolerance.
    EXPECT_NEAR(skill.GetRemainingNormalizedCooldown(), 1.0f, 0.01f);
    skill.TryActivate();  // cooling down: ignored
    StepSeconds(5.0f);
    // Half remaining also shows that the ignored press did not start the cooldown again.
    EXPECT_NEAR(skill.GetRemainingNormalizedCooldown(), 0.5f, 0.01f);
    StepSeconds(4.8f);  // 9.9 s into the cooldown
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::OnCooldown);
    StepSeconds(0.15f);
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::Idle);
    EXPECT_TRUE(journal.Take().empty());  // no event marks the end of a cooldown
    skill.TryActivate();
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Skill Accelerate on"});
}

TEST_F(SkillTest, NothingAdvancesWhileTheGameIsPaused) {
    UseAccelerate(1.0f, 1.0f, false);
    Skills::Skill& skill = Accelerate();
    skill.TryActivate();
    StepSeconds(0.5f);
    // A zero time scale stands for the pause. The 5 s stepped next would end the 1 s active time
    // several times over if it counted.
    Engine::Time::SetTimeScale(0.0f);
    StepSeconds(5.0f);
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::Active);
    Engine::Time::SetTimeScale(1.0f);
    // Only the unpaused parts add up: 0.5 s plus 0.55 s is 1.05 s, so the active time ends here.
    StepSeconds(0.55f);
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::OnCooldown);
    // The second pause repeats the check in the cooldown, which also lasts 1 s.
    Engine::Time::SetTimeScale(0.0f);
    StepSeconds(5.0f);
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::OnCooldown);
}

TEST_F(SkillTest, StartOnCooldownCannotBeUsedUntilTheCooldownHasPassed) {
    UseAccelerate(2.0f, 3.0f, true);
    BusJournal journal;
    Skills::Skill& skill = Accelerate();
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::OnCooldown);
    // Presses at the start and at 2.9 s both fall inside the 3 s cooldown, so the journal must
    // stay empty. The third press comes at 3.1 s and starts the skill.
    skill.TryActivate();
    StepSeconds(2.9f);
    skill.TryActivate();
    EXPECT_TRUE(journal.Take().empty());
    StepSeconds(0.2f);
    skill.TryActivate();
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"Skill Accelerate on"});
}

TEST_F(SkillTest, TheLevelHasTheThreeSkillsAndAZeroCooldownLeavesNoCover) {
    UseAccelerate(1.0f, 0.0f, false);
    for (SkillId id : {SkillId::Frenzy, SkillId::Slowdown, SkillId::Accelerate}) {
        Skills::Skill* skill = nullptr;
        EXPECT_TRUE(controller->TryGetSkill(id, skill));
        // The assertion leaves the test on null, before the next line dereferences the pointer.
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->SkillId(), id);
    }
    // The pointer starts as a non-null dummy, so the null check below proves that a failed lookup
    // clears its output instead of leaving it alone. The dummy is never dereferenced.
    Skills::Skill* none = reinterpret_cast<Skills::Skill*>(1);
    EXPECT_FALSE(controller->TryGetSkill(SkillId::None, none));
    EXPECT_EQ(none, nullptr);
    Skills::Skill& skill = Accelerate();
    skill.TryActivate();
    StepSeconds(1.05f);
    // With a cooldown of 0 a plain remaining / cooldown could be 0 / 0, which is not a number and
    // would fail this comparison. The result has to be exactly 0.
    EXPECT_FLOAT_EQ(skill.GetRemainingNormalizedCooldown(), 0.0f);
    // The state is not checked straight after the active time; one more frame may pass before Idle
    // is required.
    Step();
    EXPECT_EQ(skill.CurrentSkillState().Value(), SkillState::Idle);
}

class SkillButtonTest : public SkillTest {
protected:
    // Builds a canvas with the button object under it and the cover as the button's child. The id
    // and the references are public fields filled in while the batch is open, so the component has
    // them all once it closes. Call UseAccelerate first, since the button finds its skill by id.
    Skills::UI::SkillButton& MakeButton(SkillId id) {
        Engine::World::Batch batch;
        Engine::SceneObject* canvasObject = Engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        Engine::SceneObject* object = Engine::SceneObject::Create("SkillButton", &canvasObject->GetTransform());
        icon = object->AddComponent<Engine::Image>();
        auto* button = object->AddComponent<Engine::Button>();
        cover = Engine::SceneObject::Create("Cover", &object->GetTransform())->AddComponent<Engine::Image>();
        auto* skillButton = object->AddComponent<Skills::UI::SkillButton>();
        skillButton->skillId = id;
        skillButton->button = button;
        skillButton->skillIconImage = icon;
        skillButton->cooldownCoverImage = cover;
        // Differs from white, so a test can tell the active tint from the normal one.
        skillButton->activeColor = Engine::Color(1, 0.8f, 0.1f, 1);
        return *skillButton;
    }
    Engine::Image* icon = nullptr;
    Engine::Image* cover = nullptr;
};

TEST_F(SkillButtonTest, ShowsEachStateAndActivatesItsSkill) {
    UseAccelerate(1.0f, 2.0f, false);
    Skills::UI::SkillButton& skillButton = MakeButton(SkillId::Accelerate);
    Engine::Button& button = *skillButton.button;
    EXPECT_FALSE(cover->IsEnabled());
    EXPECT_TRUE(button.Interactable());

    // The press goes through the UI button, which tests its link to the skill. No frame is stepped
    // before the checks, so state, tint and interactability must all change within the call.
    button.Press();
    EXPECT_EQ(Accelerate().CurrentSkillState().Value(), SkillState::Active);
    EXPECT_FALSE(button.Interactable());
    EXPECT_EQ(icon->GetColor(), Engine::Color(1, 0.8f, 0.1f, 1));
    EXPECT_FALSE(cover->IsEnabled());

    StepSeconds(1.05f);
    EXPECT_EQ(Accelerate().CurrentSkillState().Value(), SkillState::OnCooldown);
    EXPECT_TRUE(cover->IsEnabled());
    EXPECT_EQ(icon->GetColor(), Engine::Color::White());
    StepSeconds(1.0f);
    // About 1 s of the 2 s cooldown has passed. The 0.02 tolerance equals 0.04 s and absorbs the
    // frames by which the previous step overran the active time.
    EXPECT_NEAR(cover->FillAmount(), 0.5f, 0.02f);
    // 1.05 + 1.0 + 1.05 = 3.1 s since the press, past the 1 s active time plus the 2 s cooldown.
    StepSeconds(1.05f);
    EXPECT_EQ(Accelerate().CurrentSkillState().Value(), SkillState::Idle);
    EXPECT_FALSE(cover->IsEnabled());
    EXPECT_TRUE(button.Interactable());
}

TEST_F(SkillButtonTest, AButtonOfASkillThatStartsOnCooldownStaysClickableButPressesWait) {
    UseAccelerate(1.0f, 2.0f, true);
    Skills::UI::SkillButton& skillButton = MakeButton(SkillId::Accelerate);
    EXPECT_TRUE(cover->IsEnabled());
    // No time has been stepped yet, so the cover is exactly full and needs no tolerance.
    EXPECT_FLOAT_EQ(cover->FillAmount(), 1.0f);
    // Unlike in the active state, the button still takes clicks here; it is the skill that ignores
    // the press.
    EXPECT_TRUE(skillButton.button->Interactable());
    skillButton.button->Press();
    EXPECT_EQ(Accelerate().CurrentSkillState().Value(), SkillState::OnCooldown);
}

TEST_F(SkillButtonTest, AButtonWithoutASkillDisablesItself) {
    UseAccelerate(1.0f, 2.0f, false);
    Skills::UI::SkillButton& skillButton = MakeButton(SkillId::None);
    EXPECT_FALSE(skillButton.IsEnabled());
    EXPECT_EQ(skillButton.Skill(), nullptr);
    // Pressing the UI button must still do no harm when the component behind it has no skill.
    skillButton.button->Press();
    for (SkillId id : {SkillId::Frenzy, SkillId::Slowdown, SkillId::Accelerate}) {
        Skills::Skill* skill = nullptr;
        controller->TryGetSkill(id, skill);
        // Frenzy and Slowdown use the shipped settings, so this also relies on neither of them
        // starting on cooldown there.
        EXPECT_EQ(skill->CurrentSkillState().Value(), SkillState::Idle);
    }
}

}  // namespace
}  // namespace ActorsTests
