// Stat totals and perk application: sums per stat, the order of events, lookups by id.
#include "ServicesTestSupport.h"

namespace ServicesTests {
namespace {

using Perks::PerkId;
using Stats::StatId;
using Stats::StatModifier;
using ::testing::ElementsAre;

// A BusJournal records the events that StatsService and PerksService send, as short texts in order
// of arrival, and the tests compare those texts with the expected sequence. PerksService feeds a
// perk's modifiers into the StatsService it was built with, so a single call yields stat events
// followed by one perk event. A journal sees only what happens after it is made, so where it is
// declared decides which events count.
class StatsPerksTest : public ServicesTest {};

TEST_F(StatsPerksTest, TotalsAddUpPerStatAndEachAdditionAnnouncesTheNewTotal) {
    Stats::StatsService stats;
    BusJournal journal;
    stats.AddStatModifier(StatModifier(StatId::CowboySpeed, 1.5f));
    stats.AddStatModifier(StatModifier(StatId::CowboyDamage, 2.7f));
    stats.AddStatModifier(StatModifier(StatId::CowboySpeed, 2.0f));
    stats.AddStatModifier(StatModifier(StatId::CowboyDamage, -0.7f));
    // Each text carries the running total, not the amount added: speed goes 1.5, then 1.5 + 2.0 =
    // 3.5, and damage 2.7, then 2.7 - 0.7 = 2. The stats do not mix although their additions
    // alternate.
    EXPECT_THAT(journal.Take(), ElementsAre("Stat CowboySpeed 1.5", "Stat CowboyDamage 2.7", "Stat CowboySpeed 3.5",
                                            "Stat CowboyDamage 2"));
}

TEST_F(StatsPerksTest, ResetIsSilentAndTheNextModifierStandsAlone) {
    Stats::StatsService stats;
    stats.AddStatModifier(StatModifier(StatId::CowboyAttackRange, 4.0f));
    // Made after the first modifier so that its announcement is not recorded and the journal must
    // still be empty after Reset.
    BusJournal journal;
    stats.Reset();
    EXPECT_TRUE(journal.Take().empty());
    // A total that survived the reset would be announced as 4.5.
    stats.AddStatModifier(StatModifier(StatId::CowboyAttackRange, 0.5f));
    EXPECT_THAT(journal.Take(), ElementsAre("Stat CowboyAttackRange 0.5"));
}

/// A catalogue: a perk with two modifiers of one stat, one without modifiers, and a duplicate id.
Engine::Json CatalogueSettings() {
    Engine::Json document = ShippedGameSettingsJson();
    auto perk = [](int id, std::string title, Engine::Json modifiers) {
        return Engine::Json{{"perkId", id},          {"weight", 1},           {"iconSprite", ""},
                            {"title", title},        {"description", ""},     {"statModifiers", modifiers}};
    };
    auto modifier = [](int statId, float value) { return Engine::Json{{"statId", statId}, {"statValue", value}}; };
    // The shipped perks are replaced whole, which fixes the indices 0 to 2. Only the second
    // carbine record has a modifier, so picking it by mistake would show up as a CowboySpeed
    // event.
    document["perkSettings"]["perkSettingsDataCollection"] = Engine::Json::array({
        perk(static_cast<int>(PerkId::CarbineWagon), "first carbine", Engine::Json::array()),
        perk(static_cast<int>(PerkId::UpgradeCarbineWagon), "upgrade",
             Engine::Json::array({modifier(static_cast<int>(StatId::CarbineWagonDamage), 1.0f),
                                  modifier(static_cast<int>(StatId::CarbineWagonAttackSpeed), 0.25f),
                                  modifier(static_cast<int>(StatId::CarbineWagonDamage), 2.0f)})),
        perk(static_cast<int>(PerkId::CarbineWagon), "second carbine",
             Engine::Json::array({modifier(static_cast<int>(StatId::CowboySpeed), 9.0f)})),
    });
    return document;
}

TEST_F(StatsPerksTest, ApplyingAPerkAddsItsModifiersInOrderThenAnnouncesTheRecordItself) {
    const auto& settings = SettingsFrom(CatalogueSettings());
    Stats::StatsService stats;
    Perks::PerksService perks(stats, MakeSettingsService(settings));
    BusJournal journal;

    const Settings::PerkSettingsData& upgrade = perks.PerkSettingsDataCollection()[1];
    perks.ApplyPerk(upgrade);
    // Applying by id must have the same effect as applying the record, on top of the totals
    // already reached.
    perks.ApplyPerk(PerkId::UpgradeCarbineWagon);
    // Modifiers of one stat are not merged: damage is announced as 1 and then 1 + 2 = 3, and the
    // second application goes on to 4 and 6.
    EXPECT_THAT(journal.Take(),
                ElementsAre("Stat CarbineWagonDamage 1", "Stat CarbineWagonAttackSpeed 0.25", "Stat CarbineWagonDamage 3",
                            "Perk UpgradeCarbineWagon", "Stat CarbineWagonDamage 4", "Stat CarbineWagonAttackSpeed 0.5",
                            "Stat CarbineWagonDamage 6", "Perk UpgradeCarbineWagon"));
    // The addresses show that the event passes the catalogue's own record, not a copy.
    EXPECT_THAT(journal.appliedPerks, ElementsAre(&upgrade, &upgrade));
}

TEST_F(StatsPerksTest, ApplyingByIdUsesTheFirstRecordAndIgnoresNoneAndMissingIds) {
    const auto& settings = SettingsFrom(CatalogueSettings());
    Stats::StatsService stats;
    Perks::PerksService perks(stats, MakeSettingsService(settings));
    BusJournal journal;

    perks.ApplyPerk(PerkId::CarbineWagon);  // the first record has no modifiers
    ASSERT_EQ(journal.appliedPerks.size(), 1u);
    EXPECT_EQ(journal.appliedPerks[0]->Title(), "first carbine");
    EXPECT_THAT(journal.Take(), ElementsAre("Perk CarbineWagon"));

    perks.ApplyPerk(PerkId::None);
    perks.ApplyPerk(PerkId::GoodsWagon);  // not in this catalogue
    // Take empties the journal, so this covers just the two calls above.
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(StatsPerksTest, TheCatalogueIsOfferedInDesignerOrder) {
    const auto& settings = SettingsFrom(CatalogueSettings());
    Stats::StatsService stats;
    Perks::PerksService perks(stats, MakeSettingsService(settings));
    std::vector<std::string> titles;
    for (const auto& record : perks.PerkSettingsDataCollection()) titles.push_back(record.Title());
    EXPECT_THAT(titles, ElementsAre("first carbine", "upgrade", "second carbine"));
    // The service hands out the storage of the settings, so these must outlive any use of the
    // collection.
    EXPECT_EQ(perks.PerkSettingsDataCollection().data(), settings.PerkSettings().PerkSettingsDataCollection().data());
}

}  // namespace
}  // namespace ServicesTests
