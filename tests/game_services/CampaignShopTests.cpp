// The campaign's progress and the purse and shop, as kept in the preference store: unlocking in order,
// buying and wearing, what survives the store being opened again, and what a damaged or out-of-range
// stored record turns into (a defined outcome, with the damaged text set aside, never thrown away).
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Services/Campaign/Campaign.h"
#include "game/Services/Shop/Shop.h"
#include "tests/support/TempFolder.h"

namespace {

using Orbelle::Dustwain::Services::Campaign::Campaign;
using Orbelle::Dustwain::Services::Campaign::CampaignRun;
using Orbelle::Dustwain::Services::Shop::BuyResult;
using Orbelle::Dustwain::Services::Shop::Shop;
using Orbelle::Dustwain::Services::Shop::ShopRecord;
using WagonType = Orbelle::Dustwain::Gameplay::Entities::Convoy::WagonType;

// Gives each test its own preference file in a temporary folder. The Campaign and Shop calls take
// no store argument, so they and the test meet only in the process-wide PreferenceStore::Main():
// SetUp points it at the folder, the services write to it, and the tests read back through the
// services or directly by key.
class StoredProgress : public ::testing::Test {
protected:
    void SetUp() override { Engine::PreferenceStore::OpenMain(folder.Path()); }
    // Main() outlives the test, so a default-constructed store replaces it to keep this test's
    // values from reaching the next one. GoogleTest runs TearDown before the fixture's members are
    // destroyed, so the folder still exists here.
    void TearDown() override { Engine::PreferenceStore::Main() = Engine::PreferenceStore(); }
    /// Closes the store and opens the file again, as the next start of the program does.
    void Reopen() {
        // The old store goes first, so values read after OpenMain come from the file and not from
        // memory. The tests call no Save before Reopen, so they also show that the services'
        // changes reach the file.
        Engine::PreferenceStore::Main() = Engine::PreferenceStore();
        Engine::PreferenceStore::OpenMain(folder.Path());
    }
    // Plants raw text under a service's key, bypassing the service's own writing, so a test can
    // store a record the service would not produce.
    static void Put(const char* key, const std::string& text) {
        Engine::PreferenceStore::Main().SetString(key, text);
        Engine::PreferenceStore::Main().Save();
    }
    TestSupport::TempFolder folder;
};

TEST_F(StoredProgress, LevelsUnlockInOrderAWinOfTheLastPlaysItAgainAndProgressIsKept) {
    EXPECT_EQ(Campaign::Levels(), (std::vector<std::string>{"Level1", "Level2", "Level3"}));
    EXPECT_EQ(Campaign::UnlockedCount(), 1);
    EXPECT_TRUE(Campaign::IsUnlocked("Level1"));
    EXPECT_FALSE(Campaign::IsUnlocked("Level2"));
    EXPECT_FALSE(Campaign::IsUnlocked("ActorsSandbox"));

    Campaign::RecordWin("Level2");  // a level started with --level: its win opens the one after it
    // The count jumps from 1 to 3: Level2 is second in the list, and its win opens the third.
    // Level1 never had to be won first.
    EXPECT_EQ(Campaign::UnlockedCount(), 3);
    // On its own this win would give a count of 2; the larger stored 3 stands.
    Campaign::RecordWin("Level1");
    EXPECT_EQ(Campaign::UnlockedCount(), 3) << "a later win of an earlier level locks nothing again";
    Reopen();
    EXPECT_EQ(Campaign::UnlockedCount(), 3) << "kept in the store";

    // The last level leads to itself, and a level outside the campaign list has no next level,
    // shown by an empty name.
    const struct {
        const char* level;
        const char* next;
    } next[] = {{"Level1", "Level2"}, {"Level2", "Level3"}, {"Level3", "Level3"}, {"InterfaceSandbox", ""}};
    for (const auto& c : next) EXPECT_EQ(Campaign::NextLevel(c.level), c.next) << c.level;
    EXPECT_EQ(Campaign::DisplayName("Level2"), "LEVEL 2");
}

TEST_F(StoredProgress, ADamagedOrOutOfRangeProgressRecordStartsAtLevel1AndIsSetAside) {
    // Covers text that is no JSON, a value of the wrong type, counts below and above the range,
    // and JSON that is no object. With three levels the valid counts are 1 to 3, so 0 and 9 are
    // both refused.
    for (const std::string& text : {std::string("{not json"), std::string("{\"unlockedLevels\": \"two\"}"), std::string("{\"unlockedLevels\": 0}"),
                                   std::string("{\"unlockedLevels\": 9}"), std::string("[]")}) {
        Put(Campaign::PrefsKey, text);
        // This read is what detects the damage and moves the text, so it has to come before the
        // two checks of the keys.
        EXPECT_EQ(Campaign::UnlockedCount(), 1) << text;
        EXPECT_EQ(Engine::PreferenceStore::Main().GetString(Campaign::DamagedKey), text) << text << ": kept for a look, not lost";
        EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey(Campaign::PrefsKey)) << text;
        Campaign::RecordWin("Level1");
        EXPECT_EQ(Campaign::UnlockedCount(), 2) << text << ": the campaign goes on from there";
        // Removes the record that the win has just written. The damaged text stays under its own
        // key until the next case replaces it.
        Engine::PreferenceStore::Main().DeleteKey(Campaign::PrefsKey);
    }
}

TEST_F(StoredProgress, CarriedWagonsAreKeptUntilCleared) {
    EXPECT_TRUE(CampaignRun::CarriedWagons().empty());
    CampaignRun::Carry({WagonType::Carbine, WagonType::Goods});
    // The order of the wagons is kept as well as their types.
    EXPECT_EQ(CampaignRun::CarriedWagons(), (std::vector<WagonType>{WagonType::Carbine, WagonType::Goods}));
    CampaignRun::Clear();
    EXPECT_TRUE(CampaignRun::CarriedWagons().empty());
}

TEST_F(StoredProgress, ThePurseAddsWhatRunsEarnedAndIsKept) {
    EXPECT_EQ(Shop::Purse(), 0);
    Shop::AddToPurse(120);
    Shop::AddToPurse(0);
    Shop::AddToPurse(-50);  // nothing a run earns is negative; never taken from the purse
    EXPECT_EQ(Shop::Purse(), 120);
    Reopen();
    EXPECT_EQ(Shop::Purse(), 120);
    // The purse holds 120, so adding the largest 64-bit value would overflow; the sum stops at
    // that value instead.
    Shop::AddToPurse(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Shop::Purse(), std::numeric_limits<std::int64_t>::max()) << "saturates instead of wrapping";
}

TEST_F(StoredProgress, BuyingPaysFromThePurseWearsTheItemAndIsKept) {
    Shop::AddToPurse(500);
    // The horse costs 400: 500 - 400 leaves the 100 checked below.
    EXPECT_EQ(Shop::Buy("HellStallion"), BuyResult::Bought);
    ShopRecord record = Shop::Load();
    EXPECT_EQ(record.purse, 100);
    EXPECT_EQ(record.horse, "HellStallion") << "a bought horse is worn at once";
    // The 100 coins left would not pay the 400 again, so this answer also shows that ownership is
    // checked before the purse.
    EXPECT_EQ(Shop::Buy("HellStallion"), BuyResult::AlreadyOwned);
    EXPECT_EQ(Shop::Buy("OutfitSeven"), BuyResult::NotEnoughCoins);
    EXPECT_EQ(Shop::Load().purse, 100) << "a refused purchase costs nothing";
    EXPECT_FALSE(Shop::Owns(Shop::Load(), "OutfitSeven"));
    EXPECT_EQ(Shop::Buy("NoSuchThing"), BuyResult::UnknownItem);

    EXPECT_FALSE(Shop::Wear("OutfitSeven")) << "not owned";
    EXPECT_TRUE(Shop::Wear("BaseHorse")) << "the free horse is always the player's";
    EXPECT_FALSE(Shop::Wear(Shop::IronPlatingId)) << "an upgrade is not worn";
    Reopen();
    record = Shop::Load();
    // The worn horse and the owned items are kept separately: changing back to the free horse does
    // not give up the bought one.
    EXPECT_EQ(record.horse, "BaseHorse");
    EXPECT_TRUE(Shop::Owns(record, "HellStallion"));
    EXPECT_TRUE(Shop::Wear("HellStallion"));
    EXPECT_EQ(Shop::Load().horse, "HellStallion");
}

TEST_F(StoredProgress, TheUpgradeIsBoughtLevelByLevelUpToItsLast) {
    const auto* plating = Shop::Find(Shop::IronPlatingId);
    // An assertion that ends the test, because the pointer is dereferenced from here on.
    ASSERT_NE(plating, nullptr);
    std::int64_t total = 0;
    for (std::int64_t price : plating->prices) total += price;
    // Summing the listed prices keeps the test valid when they change. The 10 extra coins must be
    // exactly what remains at the end.
    Shop::AddToPurse(total + 10);
    for (std::size_t level = 0; level < plating->prices.size(); ++level) {
        // The number of levels already bought is the index of the next price: with none bought it
        // is prices[0], and after that purchase the bonus is one times the health per level.
        EXPECT_EQ(Shop::NextPrice(Shop::Load(), Shop::IronPlatingId), plating->prices[level]);
        EXPECT_EQ(Shop::Buy(Shop::IronPlatingId), BuyResult::Bought) << level;
        EXPECT_EQ(Shop::ConvoyHealthBonus(Shop::Load()), static_cast<std::int32_t>(level + 1) * Shop::IronPlatingHealthPerLevel);
    }
    // -1 means there is no further level to buy, so it must not be treated as a price.
    EXPECT_EQ(Shop::NextPrice(Shop::Load(), Shop::IronPlatingId), -1);
    EXPECT_EQ(Shop::Buy(Shop::IronPlatingId), BuyResult::AlreadyOwned);
    EXPECT_EQ(Shop::Load().purse, 10);
}

TEST_F(StoredProgress, AnUnreadableShopRecordIsSetAsideAndTheShopStartsAfresh) {
    for (const std::string& text : {std::string("purse=100"), std::string("{\"purse\": \"lots\"}"), std::string("{\"owned\": 3}"), std::string("")}) {
        Put(Shop::PrefsKey, text);
        // One field of the wrong type is enough to set the whole record aside; nothing from it is
        // used.
        const ShopRecord record = Shop::Load();
        EXPECT_EQ(record.purse, 0) << text;
        EXPECT_EQ(record.horse, "BaseHorse") << text;
        EXPECT_EQ(Engine::PreferenceStore::Main().GetString(Shop::DamagedKey), text) << text;
        EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey(Shop::PrefsKey)) << text;
        Shop::AddToPurse(5);
        EXPECT_EQ(Shop::Purse(), 5) << text << ": runs add to a fresh purse";
        Engine::PreferenceStore::Main().DeleteKey(Shop::PrefsKey);
    }
}

TEST_F(StoredProgress, AReadableRecordOutOfRangeIsMendedFieldByField) {
    // Every known field here has the right type, so the record is mended and not set aside. The
    // unknown member "colour" does not make it unreadable either.
    Put(Shop::PrefsKey, R"({"purse": -40, "owned": ["OutfitThree", "Dragon", "OutfitThree", "BaseHorse", "IronPlating"],
                          "horse": "HellStallion", "outfit": "OutfitThree", "ironPlating": 99, "colour": "red"})");
    const ShopRecord record = Shop::Load();
    EXPECT_EQ(record.purse, 0) << "a negative purse counts as empty";
    EXPECT_EQ(record.owned, (std::vector<std::string>{"OutfitThree"})) << "unknown, repeated, free and upgrade entries dropped";
    EXPECT_EQ(record.horse, "BaseHorse") << "a horse that was never bought is not worn";
    EXPECT_EQ(record.outfit, "OutfitThree");
    // 99 is cut to the number of levels on sale, which is the number of prices.
    EXPECT_EQ(record.ironPlating, static_cast<std::int32_t>(Shop::Find(Shop::IronPlatingId)->prices.size()));
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey(Shop::DamagedKey)) << "readable: nothing to set aside";
}

}  // namespace
