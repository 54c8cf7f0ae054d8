// The level description: the shipped Level1 loads and is a full run, and broken level files are
// refused with an error that names the file and the field.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelDescriptionLoader.h"
#include "game/Services/Settings/SettingsLoader.h"
#include "tests/support/TempFolder.h"

namespace {

namespace Level = Orbelle::Dustwain::Gameplay::Level;
namespace Settings = Orbelle::Dustwain::Services::Settings;
using Level::LevelDescriptionLoader;
using ::testing::HasSubstr;

// Runs the level loader over the shipped content and over damaged variants of it. The refusal
// tests mostly take the shipped Level1 as a JSON document, change one thing, and hand it to
// LoadLevel through a temporary file or to ReadLevel straight from memory. What they then compare
// is the file, field and problem carried by the JsonError. One set of shipped settings is loaded
// on first use and passed with each of these loads. The last test goes through RegisterGameContent
// instead, which works on the process-wide content root and object templates.
std::filesystem::path SourceContent() { return std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content"; }

// The function-local static is loaded on the first call and lives to the end of the process, so
// callers may keep the reference. Should the load throw, nothing is stored and the next call tries
// again.
const Settings::GameSettings& ShippedSettings() {
    static const Settings::GameSettings settings =
        Settings::SettingsLoader::LoadGameSettings(SourceContent() / Settings::SettingsLoader::GameSettingsAsset);
    return settings;
}

std::filesystem::path Level1File() { return LevelDescriptionLoader::LevelFile(SourceContent(), "Level1"); }

TEST(LevelDescription, Level1IsAFullRun) {
    const Level::LevelDescription level = LevelDescriptionLoader::LoadLevel(Level1File(), ShippedSettings());

    EXPECT_GE(level.EnemyCount(), 30u);
    std::set<std::string> kinds;
    // The set compares floats exactly: groups count as one wave only if their trigger lines are
    // equal, so 40 and 40.1 would be two waves.
    std::set<float> waves;  // one wave per trigger line
    for (const auto& group : level.enemyGroups) {
        kinds.insert(group.enemyId);
        waves.insert(group.triggerY);
        for (const glm::vec2& position : group.positions) {
            // Both bounds are strict: a rider standing exactly on its trigger line or exactly on
            // the finish line fails too.
            EXPECT_GT(position.y, group.triggerY) << group.enemyId << ": an enemy must wait ahead of its trigger";
            EXPECT_LT(position.y, level.finishLine) << group.enemyId;
        }
    }
    EXPECT_GE(kinds.size(), 2u);
    EXPECT_GE(waves.size(), 6u);

    ASSERT_GE(level.trains.size(), 2u);
    const auto fromSide = [&](Level::TrainSide side) {
        return std::any_of(level.trains.begin(), level.trains.end(), [side](const auto& t) { return t.side == side; });
    };
    EXPECT_TRUE(fromSide(Level::TrainSide::Left));
    EXPECT_TRUE(fromSide(Level::TrainSide::Right));
    // The debug menu's "Teleport to Train" puts the convoy at y = 230: a train's trigger line must lie
    // just ahead of the teleported convoy so that rolling on starts it, and its rails a little further.
    EXPECT_TRUE(std::any_of(level.trains.begin(), level.trains.end(), [](const auto& t) {
        // With the 14-unit gap checked below, a trigger at 235 puts the rails at 249, which is 19
        // units from the convoy. A trigger just under 240 still gives just under 24, so the limit
        // of 25 leaves room.
        return t.triggerY > 230.0f && t.triggerY < 240.0f && t.y - 230.0f <= 25.0f;
    }));
    // Every train sets off 14 units before its rails: at the convoy's cruising speed it then reaches
    // the road as the column is on the rails.
    for (const auto& train : level.trains) EXPECT_FLOAT_EQ(train.y - train.triggerY, 14.0f);

    EXPECT_GE(level.pickups.size(), 12u);
    const auto count = [&](Level::PickupType type) {
        return std::count_if(level.pickups.begin(), level.pickups.end(), [type](const auto& p) { return p.pickupType == type; });
    };
    EXPECT_GT(count(Level::PickupType::Coins), 0);
    EXPECT_GT(count(Level::PickupType::ConvoyHealth), 0);
    EXPECT_FALSE(level.wagons.empty());
}

// The campaign's three levels: each loads, is longer and holds more riders and more trains than the one
// before, wakes its first wave as the convoy starts (riders within the first seconds), never sends two
// Outlaws in one wave, and holds experience enough for a perk choice every 15 to 35 seconds at the
// convoy's cruising speed.
TEST(LevelDescription, TheCampaignsLevelsGrowHarderInOrder) {
    const float cruise = ShippedSettings().ConvoySettingsData().MaxSpeed();
    // Entry n is read as the experience needed to go from level n-1 to level n. The walk below
    // starts at entry 1, so entry 0 is not used.
    const auto& curve = ShippedSettings().ExperienceSettingsData().LevelExperience();
    // Starting from zero, Level1 only has to have a road, a rider and a train; the real
    // comparisons begin with Level2.
    std::size_t riders = 0, trains = 0;
    float road = 0.0f;
    // Sums the experience of every rider in the levels before, as if the player had killed them
    // all.
    std::int64_t xpSoFar = 0;
    for (const char* name : {"Level1", "Level2", "Level3"}) {
        SCOPED_TRACE(name);
        const Level::LevelDescription level =
            LevelDescriptionLoader::LoadLevel(LevelDescriptionLoader::LevelFile(SourceContent(), name), ShippedSettings());
        EXPECT_GT(level.finishLine, road);
        EXPECT_GT(level.EnemyCount(), riders);
        EXPECT_GT(level.trains.size(), trains);
        // Stored only after the three comparisons above, or the level would be compared with
        // itself and fail.
        road = level.finishLine;
        riders = level.EnemyCount();
        trains = level.trains.size();
        // Starts at the far end so that any earlier trigger replaces it. A level without groups
        // keeps the finish line here and fails the check on the first wave.
        float first = level.finishLine;
        std::map<float, int> outlaws;
        std::int64_t xp = 0;
        for (const auto& group : level.enemyGroups) {
            first = std::min(first, group.triggerY);
            // Summed per trigger line, not per group: two groups with one Outlaw each and the same
            // triggerY give 2 and fail. A wave without an Outlaw gets no entry.
            if (group.enemyId == "Outlaw") outlaws[group.triggerY] += static_cast<int>(group.positions.size());
            const Settings::EnemySettingsData* record = nullptr;
            // Has to be fatal, because the next line dereferences the record.
            ASSERT_TRUE(ShippedSettings().EnemySettings().TryGetEnemySettingsData(group.enemyId, record));
            // Both factors are widened before the multiplication, so the product is worked out in
            // 64 bits.
            xp += static_cast<std::int64_t>(record->Xp()) * static_cast<std::int64_t>(group.positions.size());
        }
        EXPECT_LE(first, 1.0f) << "the first wave wakes as the convoy starts";
        for (const auto& [y, count] : outlaws) EXPECT_EQ(count, 1) << "two Outlaws in the wave at " << y;
        // Levels a run carried on from the levels before reaches here, and the choices it gets.
        const auto levelAt = [&](std::int64_t total) {
            std::size_t reached = 0;
            // `need` is the experience spent on the levels reached so far. With a curve of 0, 10,
            // 20, 30 and a total of 35, it passes 10 and then 30, stops because 60 is too much,
            // and returns 2. The size check comes first, so the walk ends at the last entry and an
            // empty curve gives 0.
            for (std::int64_t need = 0; reached + 1 < curve.size() && total >= need + curve[reached + 1];) need += curve[++reached];
            return reached;
        };
        // The difference of two running totals is taken because later levels cost more. On a curve
        // of 0, 10, 20, 30, a run that arrives with 30 and earns 20 goes from level 2 to level 2,
        // no choice at all, while 20 counted from nothing would give one.
        const std::size_t choices = levelAt(xpSoFar + xp) - levelAt(xpSoFar);
        const float seconds = level.finishLine / cruise;
        // A road of 700 units at a cruise of 10 units a second, say, takes 70 s: at least 70 / 35
        // = 2 choices, and at most 70 / 15 = 4.67, so 4.
        EXPECT_GE(static_cast<float>(choices), seconds / 35.0f) << xp << " experience over " << seconds << " s";
        EXPECT_LE(static_cast<float>(choices), seconds / 15.0f) << xp << " experience over " << seconds << " s";
        // Added last, since the choices above need the total as it stood on entering this level.
        xpSoFar += xp;
    }
}

/// A change that breaks the level file, and the field and problem the error must name.
struct BrokenLevel {
    // Also becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Gets the whole parsed Level1 and changes it in place.
    std::function<void(Engine::Json&)> breakIt;
    // Compared exactly, with list indices counted from 0.
    const char* field;
    // Only a part of the message is looked for, so the rest of its wording can change without
    // breaking the case.
    const char* problem;
    // GoogleTest finds this by argument lookup and prints the case's name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const BrokenLevel& c, std::ostream* out) { *out << c.name; }
};

class BrokenLevelTest : public ::testing::TestWithParam<BrokenLevel> {};

TEST_P(BrokenLevelTest, IsRefusedNamingTheFileAndTheField) {
    TestSupport::TempFolder folder;
    const auto file = LevelDescriptionLoader::LevelFile(folder.Path(), "Broken");
    // LevelFile may place the level in a subfolder, and the temporary folder starts without one.
    std::filesystem::create_directories(file.parent_path());
    // Starting from the shipped level means the case's change is the only thing wrong. The cases
    // index into it, up to enemyGroups[5], trains[2] and pickups[4], so a shorter Level1 would
    // upset them.
    Engine::Json document = Engine::LoadJsonFile(Level1File());
    GetParam().breakIt(document);
    TestSupport::WriteBytes(file, document.dump(4));
    try {
        LevelDescriptionLoader::LoadLevel(file, ShippedSettings());
        // FAIL records the failure and returns; it does not throw, so the handler below never sees
        // it. An exception of another type passes the handler and GoogleTest reports it as a
        // failure.
        FAIL() << "broken level accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), file.string());
        EXPECT_EQ(error.Field(), GetParam().field);
        EXPECT_THAT(error.what(), HasSubstr(file.string()));
        EXPECT_THAT(error.Problem(), HasSubstr(GetParam().problem));
    }
}

// A fault in one element is mostly reported with its index, as in enemyGroups[2].enemyId, while a
// fault of the list itself, such as too many entries, names the list alone. The expected path in
// each case must follow what the loader reports.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelTest,
    ::testing::Values(
        BrokenLevel{"TextForTheFinishLine", [](Engine::Json& d) { d["finishLine"] = "far"; }, "finishLine", "\"far\""},
        BrokenLevel{"FinishBehindTheStart", [](Engine::Json& d) { d["finishLine"] = -5; }, "finishLine", "ahead of the start"},
        BrokenLevel{"UnknownWagonKind", [](Engine::Json& d) { d["wagons"][1] = 42; }, "wagons[1]", "42 is not a known value"},
        BrokenLevel{"NoWagons", [](Engine::Json& d) { d["wagons"] = Engine::Json::array(); }, "wagons", "at least one wagon"},
        BrokenLevel{"MissingEnemyId", [](Engine::Json& d) { d["enemyGroups"][2].erase("enemyId"); }, "enemyGroups[2].enemyId",
                    "missing"},
        BrokenLevel{"UnknownEnemyId", [](Engine::Json& d) { d["enemyGroups"][3]["enemyId"] = "Sheriff"; },
                    "enemyGroups[3].enemyId", "\"Sheriff\" is not an enemy"},
        BrokenLevel{"EnemyIdInTheWrongCase", [](Engine::Json& d) { d["enemyGroups"][0]["enemyId"] = "bandit"; },
                    "enemyGroups[0].enemyId", "not an enemy"},
        BrokenLevel{"GroupWithoutPositions", [](Engine::Json& d) { d["enemyGroups"][1]["positions"] = Engine::Json::array(); },
                    "enemyGroups[1].positions", "at least one position"},
        BrokenLevel{"PositionWithoutY", [](Engine::Json& d) { d["enemyGroups"][1]["positions"][0].erase("y"); },
                    "enemyGroups[1].positions[0].y", "missing"},
        BrokenLevel{"UnknownTrainSide", [](Engine::Json& d) { d["trains"][0]["side"] = 3; }, "trains[0].side", "3 is not a known value"},
        BrokenLevel{"TrainSideAsText", [](Engine::Json& d) { d["trains"][1]["side"] = "Left"; }, "trains[1].side", "\"Left\""},
        BrokenLevel{"MissingTrainPlace", [](Engine::Json& d) { d["trains"][1].erase("y"); }, "trains[1].y", "missing"},
        BrokenLevel{"UnknownPickupType", [](Engine::Json& d) { d["pickups"][4]["pickupType"] = 1; }, "pickups[4].pickupType",
                    "1 is not a known value"},
        BrokenLevel{"PickupOfNoType", [](Engine::Json& d) { d["pickups"][4]["pickupType"] = 0; }, "pickups[4].pickupType", "None"},
        BrokenLevel{"FractionalPickupValue", [](Engine::Json& d) { d["pickups"][0]["pickupValue"] = 2.5; }, "pickups[0].pickupValue",
                    "2.5"},
        BrokenLevel{"WorthlessPickup", [](Engine::Json& d) { d["pickups"][0]["pickupValue"] = 0; }, "pickups[0].pickupValue",
                    "more than 0"},
        BrokenLevel{"MisspeltField", [](Engine::Json& d) { d["pickups"][2]["pickupValu"] = 3; }, "pickups[2].pickupValu",
                    "unknown member"},
        BrokenLevel{"MissingList", [](Engine::Json& d) { d.erase("trains"); }, "trains", "missing"},
        BrokenLevel{"RecordForAList", [](Engine::Json& d) { d["pickups"] = Engine::Json::object(); }, "pickups", "expected an array"},
        // Counts and extents beyond the level limits (a road of 1e6 units took 825 MB; 100,000 riders crashed).
        BrokenLevel{"EndlessRoad", [](Engine::Json& d) { d["finishLine"] = 1e6; }, "finishLine", "must be from 0.0 to 10000.0"},
        BrokenLevel{"RoadBeyondAFloat", [](Engine::Json& d) { d["finishLine"] = 3e38; }, "finishLine", "must be from"},
        BrokenLevel{"CrowdInOneGroup",
                    [](Engine::Json& d) {
                        // Grows the list to 101 positions, one more than a group may hold. The
                        // copies are of a valid position, so only the count is wrong.
                        Engine::Json& positions = d["enemyGroups"][2]["positions"];
                        while (positions.size() <= 100) positions.push_back(positions[0]);
                    },
                    "enemyGroups[2].positions", "at most 100"},
        BrokenLevel{"CrowdInAllGroups",
                    [](Engine::Json& d) {
                        const Engine::Json group = d["enemyGroups"][0];
                        // Filled to exactly 100 positions, which the limit for one group still
                        // allows. The refusal must therefore come from the total over all groups.
                        Engine::Json full = group;
                        while (full["positions"].size() < 100) full["positions"].push_back(group["positions"][0]);
                        for (int i = 0; i < 11; ++i) d["enemyGroups"].push_back(full);  // 1100 riders beside the level's own
                    },
                    "enemyGroups", "at most 1000"},
        BrokenLevel{"LongColumn", [](Engine::Json& d) { while (d["wagons"].size() <= 12) d["wagons"].push_back(d["wagons"][0]); }, "wagons",
                    "at most 12"},
        BrokenLevel{"RiderFarOffTheRoad", [](Engine::Json& d) { d["enemyGroups"][4]["positions"][0]["x"] = 1e9; }, "enemyGroups[4].positions",
                    "within 100 units"},
        BrokenLevel{"TriggerPastTheFinish", [](Engine::Json& d) { d["enemyGroups"][5]["triggerY"] = 1e7; }, "enemyGroups[5].triggerY",
                    "the finish line + 100"},
        BrokenLevel{"TrainFarBehindTheStart", [](Engine::Json& d) { d["trains"][2]["y"] = -5000; }, "trains[2].y", "must lie between"},
        BrokenLevel{"PickupBeyondAnyPurse", [](Engine::Json& d) { d["pickups"][1]["pickupValue"] = 2147483647; }, "pickups[1].pickupValue",
                    "must be from 1 to 1000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every group's enemy id is checked, the first and the last as much as those between; a sound level
// with one unknown id in any one group is refused naming that group.
TEST(LevelDescription, AnUnknownEnemyIdIsRefusedInEveryGroupTheLastIncluded) {
    const Engine::Json shipped = Engine::LoadJsonFile(Level1File());
    const std::size_t groups = shipped["enemyGroups"].size();
    ASSERT_GE(groups, 2u);
    // Shows that the untouched document passes, so the refusals in the loop can only come from the
    // changed id.
    EXPECT_NO_THROW(LevelDescriptionLoader::ReadLevel(shipped, "Level1.json", ShippedSettings()));
    for (std::size_t i = 0; i < groups; ++i) {
        SCOPED_TRACE(i);
        // A fresh copy each time, so that group i is the only bad one and the ids changed in
        // earlier rounds do not trigger the refusal.
        Engine::Json document = shipped;
        document["enemyGroups"][i]["enemyId"] = "Sheriff";
        try {
            LevelDescriptionLoader::ReadLevel(document, "Level1.json", ShippedSettings());
            // Not FAIL, which would leave the test here: the remaining groups are still tried, and
            // each one accepted gets its own message.
            ADD_FAILURE() << "an unknown enemy in group " << i << " of " << groups << " was accepted";
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(error.Field(), "enemyGroups[" + std::to_string(i) + "].enemyId");
            EXPECT_THAT(error.Problem(), HasSubstr("\"Sheriff\" is not an enemy"));
        }
    }
}

TEST(LevelDescription, AMissingOrMalformedFileIsRefusedNamingTheFile) {
    TestSupport::TempFolder folder;
    // Only the path is built; nothing is written there.
    const auto missing = LevelDescriptionLoader::LevelFile(folder.Path(), "Nowhere");
    try {
        LevelDescriptionLoader::LoadLevel(missing, ShippedSettings());
        FAIL() << "missing level accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), missing.string());
    }
    const auto malformed = folder.Path() / "Malformed.json";
    TestSupport::WriteBytes(malformed, "{\"finishLine\": 400, \"wagons\": [");
    try {
        LevelDescriptionLoader::LoadLevel(malformed, ShippedSettings());
        FAIL() << "malformed level accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), malformed.string());
        EXPECT_THAT(error.Problem(), HasSubstr("line 1"));
    }
}

TEST(LevelDescription, TheGameContentLoadsLevel1AndRefusesABrokenOneBeforeRegisteringAnything) {
    // The test overwrites the level file further down, so it works on a copy and leaves the source
    // tree alone.
    TestSupport::TempFolder copy;
    std::filesystem::copy(SourceContent(), copy.Path(), std::filesystem::copy_options::recursive);
    // Must come before the registration, which reads the content from this root.
    Engine::Resources::SetContentRoot(copy.Path());
    Orbelle::Dustwain::RegisterGameContent();
    ASSERT_NE(Orbelle::Dustwain::LoadedLevel1(), nullptr);
    EXPECT_GE(Orbelle::Dustwain::LoadedLevel1()->EnemyCount(), 30u);
    // Drops what the successful registration left behind. Without this, the lookup at the end
    // would find the GlobalObjects of the first round and say nothing about the second.
    Engine::ObjectTemplates::Clear();

    const auto file = LevelDescriptionLoader::LevelFile(copy.Path(), Orbelle::Dustwain::Level1Name);
    Engine::Json document = Engine::LoadJsonFile(file);
    document["enemyGroups"][5]["enemyId"] = "Nobody";
    TestSupport::WriteBytes(file, document.dump(4));
    try {
        Orbelle::Dustwain::RegisterGameContent();
        FAIL() << "broken level accepted";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.File(), file.string());
        EXPECT_EQ(error.Field(), "enemyGroups[5].enemyId");
    }
    // The template is still absent after the refusal, so the level was checked before this
    // template was registered.
    EXPECT_EQ(Engine::ObjectTemplates::Find("GlobalObjects"), nullptr);
}

}  // namespace
