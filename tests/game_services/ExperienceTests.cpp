// Experience and level: one level per grant, leftover experience, the highest level, forced level-ups.
#include <limits>

#include "ServicesTestSupport.h"

namespace ServicesTests {
namespace {

using ::testing::ElementsAre;

// In these tests entry n of the curve is the experience needed to go from level n - 1 to level n,
// counted afresh after each level-up. CurrentXp is therefore what is left over, not a running
// total. Most cases grant experience, then check level, remainder and the bus lines taken from the
// journal.
class ExperienceTest : public ServicesTest {};

TEST_F(ExperienceTest, CurveZeroTenTwenty) {
    Experience::ExperienceService experience(MakeSettingsService(MakeSettings({0, 10, 20})));
    BusJournal journal;
    EXPECT_EQ(experience.CurrentLevel(), 0);

    experience.ChangeXp(25);
    // 25 passes the first threshold of 10 and leaves 15, which is short of the next threshold of
    // 20.
    EXPECT_EQ(experience.CurrentLevel(), 1);
    EXPECT_EQ(experience.CurrentXp(), 15);
    // The level-up event arrives before the popup request. Take empties the journal, so each later
    // check sees only new events.
    EXPECT_THAT(journal.Take(), ElementsAre("LevelUp 1", "Popup LevelUpPopup"));

    experience.ChangeXp(0);  // 15 < 20
    EXPECT_EQ(experience.CurrentLevel(), 1);
    EXPECT_TRUE(journal.Take().empty());

    // 15 + 5 is exactly 20: reaching the threshold is enough, and nothing is left over.
    experience.ChangeXp(5);
    EXPECT_EQ(experience.CurrentLevel(), 2);
    EXPECT_EQ(experience.CurrentXp(), 0);
    EXPECT_THAT(journal.Take(), ElementsAre("LevelUp 2", "Popup LevelUpPopup"));

    experience.ChangeXp(1000);  // the highest level: experience only accumulates
    experience.ForceLevelUp();
    EXPECT_EQ(experience.CurrentLevel(), 2);
    EXPECT_EQ(experience.CurrentXp(), 1000);
    EXPECT_TRUE(journal.Take().empty());
}

// What the HUD's experience bar shows: the share of the next threshold gathered, empty again after a
// level-up, full at the highest level (where experience only accumulates).
TEST_F(ExperienceTest, ProgressToTheNextLevelRunsFromZeroToOne) {
    Experience::ExperienceService experience(MakeSettingsService(MakeSettings({0, 10, 20})));
    EXPECT_FLOAT_EQ(experience.ProgressToNextLevel(), 0.0f);
    experience.ChangeXp(4);
    // 4 of the 10 needed for level 1.
    EXPECT_FLOAT_EQ(experience.ProgressToNextLevel(), 0.4f);
    experience.ChangeXp(6);  // level 1, nothing left over
    EXPECT_FLOAT_EQ(experience.ProgressToNextLevel(), 0.0f);
    experience.ChangeXp(15);
    // The share is taken of the current step alone: 15 of 20, without the 10 already spent on
    // level 1.
    EXPECT_FLOAT_EQ(experience.ProgressToNextLevel(), 0.75f);
    experience.ChangeXp(5);  // the highest level
    // There is no further threshold to divide by at the highest level, so the bar stays at 1
    // whatever is added.
    EXPECT_FLOAT_EQ(experience.ProgressToNextLevel(), 1.0f);
    experience.ChangeXp(1000);
    EXPECT_FLOAT_EQ(experience.ProgressToNextLevel(), 1.0f);
    experience.Reset();
    EXPECT_FLOAT_EQ(experience.ProgressToNextLevel(), 0.0f);
}

TEST_F(ExperienceTest, AGrantWorthSeveralLevelsGainsOneAndKeepsTheRestForLaterCalls) {
    Experience::ExperienceService experience(MakeSettingsService(MakeSettings({0, 10, 20, 30})));
    BusJournal journal;
    // 45 - 10 leaves 35. That would also cover the next 20, but one call gains one level at most.
    experience.ChangeXp(45);
    EXPECT_EQ(experience.CurrentLevel(), 1);
    EXPECT_EQ(experience.CurrentXp(), 35);
    // A grant of zero still runs the level check, so the waiting 35 pays the 20 and leaves 15.
    experience.ChangeXp(0);
    EXPECT_EQ(experience.CurrentLevel(), 2);
    EXPECT_EQ(experience.CurrentXp(), 15);
    experience.ChangeXp(0);  // 15 < 30
    EXPECT_EQ(experience.CurrentLevel(), 2);
    EXPECT_THAT(journal.Take(), ElementsAre("LevelUp 1", "Popup LevelUpPopup", "LevelUp 2", "Popup LevelUpPopup"));
}

TEST_F(ExperienceTest, ForceLevelUpAddsExactlyTheMissingExperience) {
    Experience::ExperienceService experience(MakeSettingsService(MakeSettings({0, 10, 20})));
    experience.ChangeXp(3);
    // Created after the first grant, so it records only what the forced level-up raises.
    BusJournal journal;
    // With 3 of 10 gathered, the missing 7 are added and the threshold consumes all 10, leaving 0.
    experience.ForceLevelUp();
    EXPECT_EQ(experience.CurrentLevel(), 1);
    EXPECT_EQ(experience.CurrentXp(), 0);
    EXPECT_THAT(journal.Take(), ElementsAre("LevelUp 1", "Popup LevelUpPopup"));
}

TEST_F(ExperienceTest, ACurveOfOneEntryNeverLevelsUp) {
    // With a single entry, level 0 is already the highest, so neither a grant nor a forced
    // level-up has a threshold to meet.
    Experience::ExperienceService experience(MakeSettingsService(MakeSettings({0})));
    BusJournal journal;
    experience.ChangeXp(500);
    experience.ForceLevelUp();
    EXPECT_EQ(experience.CurrentLevel(), 0);
    EXPECT_EQ(experience.CurrentXp(), 500);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(ExperienceTest, ResetIsSilent) {
    Experience::ExperienceService experience(MakeSettingsService(MakeSettings({0, 10, 20})));
    // Reaches level 1 with 7 left over, so Reset has both a level and a remainder to clear.
    experience.ChangeXp(17);
    BusJournal journal;
    experience.Reset();
    EXPECT_EQ(experience.CurrentLevel(), 0);
    EXPECT_EQ(experience.CurrentXp(), 0);
    EXPECT_TRUE(journal.Take().empty());
    // The first threshold of 10 applies again after the reset.
    experience.ChangeXp(10);
    EXPECT_EQ(experience.CurrentLevel(), 1);
}

TEST_F(ExperienceTest, ExperienceAtTheHighestLevelSaturatesInsteadOfWrapping) {
    // The one-entry curve keeps any level-up from subtracting experience, so the sum alone is
    // tested.
    Experience::ExperienceService experience(MakeSettingsService(MakeSettings({0})));
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    experience.ChangeXp(largest);
    // Doubling the largest 32-bit value would overflow; the experience stays at that value.
    experience.ChangeXp(largest);
    EXPECT_EQ(experience.CurrentXp(), largest);
}

}  // namespace
}  // namespace ServicesTests
