// The built-in player plays Level1 headless to its end popup; the summary it leaves.
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/ProgramRunner.h"

namespace AppTests {
namespace {

using nlohmann::json;

/// One autoplay run of `seed` to its end; the summary's text, or empty when the run failed.
struct AutoplayRun {
    RunResult result;
    std::string summary;
};

AutoplayRun PlaySeed(int seed) {
    ScratchFolder scratch;
    AutoplayRun run;
    run.result = RunProgram(scratch, {"--headless", "--autoplay", "--seed", std::to_string(seed), "--summary", "s.json"});
    if (std::filesystem::exists(scratch.Path() / "s.json")) run.summary = ReadAll(scratch.Path() / "s.json");
    return run;
}

/// Checks a finished run's summary: its fields and how they agree with each other and with the outcome.
void ExpectAFinishedRun(const AutoplayRun& run, int seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_FALSE(run.summary.empty());
    const json s = json::parse(run.summary);
    const std::string outcome = s.at("outcome").get<std::string>();
    ASSERT_TRUE(outcome == "win" || outcome == "lose") << "the run stops at its end popup, not at a frame limit: " << outcome;
    // A real run: well past the convoy's start, fights and level-ups on the way.
    const double seconds = s.at("sim_seconds").get<double>();
    EXPECT_GT(seconds, 30.0);
    EXPECT_LT(seconds, 600.0);
    const auto frames = s.at("frames").get<std::int64_t>();
    EXPECT_NE(run.result.err.find("ran " + std::to_string(frames) + " frames of scene 'Level1'"), std::string::npos) << run.result.err;
    EXPECT_GT(s.at("enemies_killed").get<int>(), 0);
    const int level = s.at("player_level").get<int>();
    EXPECT_GE(level, 2);
    // Each level-up offers one choice, and the player took every one.
    EXPECT_EQ(s.at("perks_applied").size(), static_cast<std::size_t>(level - 1)) << run.summary;
    const std::set<std::string> perks = {"CowboyDamage", "CowboySpeed", "CowboyProjectiles", "CowboyAttackRange",
                                         "CarbineWagon", "UpgradeCarbineWagon", "GoodsWagon"};
    for (const json& perk : s.at("perks_applied")) EXPECT_TRUE(perks.count(perk.get<std::string>())) << perk;
    const int health = s.at("convoy_health").get<int>();
    const int maxHealth = s.at("convoy_max_health").get<int>();
    EXPECT_GT(maxHealth, 0);
    const double progress = s.at("progress").get<double>();
    if (outcome == "win") {
        EXPECT_GT(health, 0);
        EXPECT_DOUBLE_EQ(progress, 1.0);
    } else {
        EXPECT_EQ(health, 0);
        EXPECT_LT(progress, 1.0);
    }
    // The level's starting column leads the wagons; perks may have added more behind it.
    const json wagons = s.at("wagons");
    ASSERT_GE(wagons.size(), 3u);
    EXPECT_EQ(wagons[0], "Dustwain");
    EXPECT_EQ(wagons[1], "Carbine");
    EXPECT_EQ(wagons[2], "Goods");
    EXPECT_GE(s.at("coins").get<std::int64_t>(), 0);
}

// Few runs, as each is a whole level: seed 1 twice, then only as many further seeds as it takes to
// see the other outcome.
TEST(Autoplay, PlaysLevel1ToItsEndTheSameSeedRepeatsByteForByteAndTheSeedsGiveBothOutcomes) {
    const AutoplayRun first = PlaySeed(1);
    ExpectAFinishedRun(first, 1);
    ASSERT_FALSE(first.summary.empty());
    const AutoplayRun again = PlaySeed(1);
    EXPECT_EQ(first.summary, again.summary) << "the same seed gives the same summary";
    std::set<std::string> outcomes = {json::parse(first.summary).at("outcome").get<std::string>()};
    std::string seen = "seed 1: " + *outcomes.begin();
    // With the shipped balance Level1 is won about four runs in five (seeds 1 to 15 all win; 16 loses).
    for (int seed = 2; seed <= 24 && outcomes.size() < 2; ++seed) {
        const AutoplayRun run = PlaySeed(seed);
        ExpectAFinishedRun(run, seed);
        if (run.summary.empty()) continue;
        const std::string outcome = json::parse(run.summary).at("outcome").get<std::string>();
        outcomes.insert(outcome);
        seen += ", seed " + std::to_string(seed) + ": " + outcome;
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"lose", "win"})) << "the level is a game, not a walk-over: " << seen;
}

TEST(Autoplay, ALimitStopsTheRunEarlyAndTheSummarySaysItIsStillRunning) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--autoplay", "--seed", "3", "--seconds", "5", "--summary", "s.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json s = json::parse(ReadAll(scratch.Path() / "s.json"));
    EXPECT_EQ(s.at("outcome"), "running");
    EXPECT_EQ(s.at("frames"), 300);
    // The first riders come at once: in five seconds they may have hurt the convoy, never beaten it.
    EXPECT_GT(s.at("convoy_health"), 0);
    EXPECT_LE(s.at("convoy_health"), s.at("convoy_max_health"));
    // Where the cowboy is and how each skill stands, by name.
    ASSERT_EQ(s.at("cowboy_position").size(), 2u) << s.dump();
    EXPECT_TRUE(s.at("cowboy_position")[0].is_number() && s.at("cowboy_position")[1].is_number()) << s.dump();
    const json skills = s.at("skills");
    ASSERT_EQ(skills.size(), 3u) << s.dump();
    for (const char* skill : {"Frenzy", "Slowdown", "Accelerate"}) {
        const std::string state = skills.at(skill).get<std::string>();
        EXPECT_TRUE(state == "Idle" || state == "Active" || state == "OnCooldown") << skill << ": " << state;
    }

    // The player rode: without input the cowboy stays where the level puts him.
    ScratchFolder still;
    ASSERT_EQ(RunProgram(still, {"--headless", "--seed", "3", "--seconds", "5", "--summary", "s.json"}).exitCode, 0);
    const json idle = json::parse(ReadAll(still.Path() / "s.json"));
    EXPECT_NE(idle.at("cowboy_position"), s.at("cowboy_position"));
    ScratchFolder first;
    ASSERT_EQ(RunProgram(first, {"--headless", "--seed", "3", "--frames", "1", "--summary", "s.json"}).exitCode, 0);
    EXPECT_EQ(idle.at("cowboy_position"), json::parse(ReadAll(first.Path() / "s.json")).at("cowboy_position"));
}

TEST(Autoplay, ASampleSceneSummarisesWithoutALevel) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--frames", "3", "--level", "PolygonGallery", "--summary", "s.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json s = json::parse(ReadAll(scratch.Path() / "s.json"));
    EXPECT_EQ(s.at("outcome"), "running");
    EXPECT_EQ(s.at("frames"), 3);
    EXPECT_EQ(s.at("enemies_killed"), 0);
    EXPECT_TRUE(s.at("wagons").empty());
    EXPECT_TRUE(s.at("cowboy_position").empty());
    EXPECT_TRUE(s.at("skills").empty());
}

TEST(Autoplay, ASummaryThatCannotBeWrittenStopsBeforeTheRun) {
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.Path() / "folder");
    const struct {
        const char* path;
        const char* says;
    } cases[] = {{"folder", "is a folder"}, {"missing/s.json", "does not exist"}};
    for (const auto& c : cases) {
        const RunResult r = RunProgram(scratch, {"--headless", "--frames", "3", "--summary", c.path});
        EXPECT_EQ(r.exitCode, 2) << c.path;
        EXPECT_NE(r.err.find("option --summary"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("ran "), std::string::npos) << "stopped before the run: " << r.err;
    }
}

}  // namespace
namespace {

// --campaign: a win's popup is pressed and the next level played in the same process, until a loss or
// the win of Level3; the summary names the last level and lists each one played, in order, the run's
// coins carried from one to the next. Seed 2 wins Level1 and loses Level2 with the shipped balance.
TEST(Autoplay, ACampaignPlaysOnAfterAWinAndEndsAtALoss) {
    ScratchFolder scratch;
    const RunResult r = RunProgram(scratch, {"--headless", "--autoplay", "--campaign", "--seed", "2", "--summary", "s.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json s = json::parse(ReadAll(scratch.Path() / "s.json"));
    const json& levels = s.at("levels");
    ASSERT_GE(levels.size(), 2u) << s.dump();
    EXPECT_EQ(levels[0].at("level"), "Level1");
    EXPECT_EQ(levels[0].at("outcome"), "win");
    EXPECT_EQ(levels[1].at("level"), "Level2");
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) EXPECT_EQ(levels[i].at("outcome"), "win") << "only a win goes on";
    EXPECT_EQ(s.at("outcome"), levels.back().at("outcome"));
    EXPECT_EQ(s.at("level"), levels.back().at("level"));
    EXPECT_TRUE(s.at("outcome") == "lose" || levels.back().at("level") == "Level3") << "it ends at a loss or the last level's win";
    EXPECT_GE(levels[1].at("coins").get<std::int64_t>(), levels[0].at("coins").get<std::int64_t>()) << "the coins rode along";
    EXPECT_GE(levels[1].at("player_level").get<int>(), levels[0].at("player_level").get<int>()) << "so did the level";
    for (const json& level : levels) EXPECT_FALSE(level.at("level_up_seconds").empty()) << level.dump();
}

TEST(Autoplay, TheCampaignAndStyleOptionsNeedTheBuiltInPlayerAndAKnownStyle) {
    ScratchFolder scratch;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {{{"--headless", "--campaign"}, "option --campaign needs --autoplay"},
                 {{"--headless", "--autoplay-style", "idle"}, "option --autoplay-style needs --autoplay"},
                 {{"--headless", "--autoplay", "--autoplay-style", "lazy"}, "needs normal, idle or no-pickups, not 'lazy'"}};
    for (const auto& c : cases) {
        const RunResult r = RunProgram(scratch, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Idle: it picks cards but never rides, so the cowboy stays where he started and the run is lost.
    const RunResult idle = RunProgram(scratch, {"--headless", "--autoplay", "--autoplay-style", "idle", "--seed", "3", "--summary", "idle.json"});
    ASSERT_EQ(idle.exitCode, 0) << idle.err;
    const json s = json::parse(ReadAll(scratch.Path() / "idle.json"));
    EXPECT_EQ(s.at("outcome"), "lose");
    EXPECT_EQ(s.at("skills").at("Frenzy"), "Idle") << "no skill was pressed";
}

}  // namespace

}  // namespace AppTests
