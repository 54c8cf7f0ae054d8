// The player's stored settings and best results: defaults, what the store keeps, values out of range,
// and a record that cannot be read.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Audio/AudioSettings.h"
#include "game/Gameplay/Popups/BestResult.h"

namespace {

using Orbelle::Dustwain::Audio::AudioSettings;
using Orbelle::Dustwain::Gameplay::Popups::BestResults;

// Runs the audio settings and the best results against the process-wide preference store, which a
// test clears or overwrites before it loads anything. A volume is followed from its setter to the
// values in memory, the mixer's bus and the stored key, and from the store back through Load(). A
// finished run is followed from RecordRun() through the stored record to Load() and the text
// shown. Since the settings also stay in memory, clearing the store has no effect on them until
// Load() is called.
TEST(AudioSettings, ChangesAreAppliedAndStoredAndComeBack) {
    auto& store = Engine::PreferenceStore::Main();
    store.DeleteAll();
    AudioSettings::Load();
    EXPECT_FLOAT_EQ(AudioSettings::Values().soundVolume, 0.8f);
    EXPECT_FLOAT_EQ(AudioSettings::Values().musicVolume, 0.5f);
    EXPECT_FALSE(AudioSettings::Values().muted);
    EXPECT_FLOAT_EQ(Engine::Audio::Main().Volume(Engine::AudioBus::Effects), 0.8f);

    AudioSettings::SetSoundVolume(0.3f);
    // A setter clamps where a load does not: 2.0 becomes 1.0 here, while a sound volume of 7.0
    // found in the store is replaced by the default.
    AudioSettings::SetMusicVolume(2.0f);
    AudioSettings::ToggleMute();
    EXPECT_FLOAT_EQ(Engine::Audio::Main().Volume(Engine::AudioBus::Effects), 0.3f);
    EXPECT_FLOAT_EQ(Engine::Audio::Main().Volume(Engine::AudioBus::Music), 1.0f) << "clamped";
    EXPECT_TRUE(Engine::Audio::Main().Muted());
    EXPECT_FLOAT_EQ(store.GetFloat(AudioSettings::SoundVolumeKey), 0.3f);
    EXPECT_EQ(store.GetInt(AudioSettings::MutedKey), 1);

    // NaN is neither above nor below a limit, so there is no bound to clamp it to, and the 0.3 set
    // before has to stay.
    AudioSettings::SetSoundVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioSettings::Values().soundVolume, 0.3f) << "NaN keeps the volume";
    // Written past the setters, so memory holds 0.3 and the store 0.6 until Load() reads it. The
    // mute stored by ToggleMute() has to come back in the same load.
    store.SetFloat(AudioSettings::SoundVolumeKey, 0.6f);
    AudioSettings::Load();
    EXPECT_FLOAT_EQ(AudioSettings::Values().soundVolume, 0.6f);
    EXPECT_TRUE(AudioSettings::Values().muted);
}

// One stored sound volume and the value that Load() must make of it. The name becomes the ending
// of the test's name, so it may hold only letters, digits and underscores.
struct StoredVolumeCase {
    const char* name;
    float stored;
    float expected;
};

class StoredVolume : public ::testing::TestWithParam<StoredVolumeCase> {};

TEST_P(StoredVolume, OutOfRangeFallsBackToTheDefault) {
    auto& store = Engine::PreferenceStore::Main();
    store.DeleteAll();
    // Stored directly, because SetSoundVolume() would clamp or ignore a bad value before it
    // reached the store.
    store.SetFloat(AudioSettings::SoundVolumeKey, GetParam().stored);
    AudioSettings::Load();
    EXPECT_FLOAT_EQ(AudioSettings::Values().soundVolume, GetParam().expected);
}

// Zero is a valid volume and must not be taken for a missing one. The values outside 0 to 1 and
// those that are not finite all give the default 0.8.
INSTANTIATE_TEST_SUITE_P(Values, StoredVolume,
                         ::testing::Values(StoredVolumeCase{"InRange", 0.25f, 0.25f}, StoredVolumeCase{"Zero", 0.0f, 0.0f},
                                           StoredVolumeCase{"Negative", -0.5f, 0.8f}, StoredVolumeCase{"AboveOne", 7.0f, 0.8f},
                                           StoredVolumeCase{"NotANumber", std::nanf(""), 0.8f},
                                           StoredVolumeCase{"Infinite", INFINITY, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSettings, AVolumeStoredAsTextIsIgnored) {
    auto& store = Engine::PreferenceStore::Main();
    store.DeleteAll();
    // The key exists but holds the wrong type, which counts as having no value: the music volume
    // is its default 0.5.
    store.SetString(AudioSettings::MusicVolumeKey, "loud");
    AudioSettings::Load();
    EXPECT_FLOAT_EQ(AudioSettings::Values().musicVolume, 0.5f);
}

// The arguments of one RecordRun() call. Progress is a fraction of the road, with 1 for all of it.
struct FinishedRun {
    bool won;
    float progress;
    float seconds;
};

// Runs recorded in this order into an empty store, and the record they must leave. A fastest time
// of 0 means that no win has set one.
struct BestCase {
    const char* name;
    std::vector<FinishedRun> runs;
    float furthest;
    float fastest;
    const char* shown;
};

class BestResultRuns : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestResultRuns, KeepTheFurthestAndTheFastest) {
    Engine::PreferenceStore::Main().DeleteAll();
    for (const FinishedRun& r : GetParam().runs) BestResults::RecordRun(r.won, r.progress, r.seconds);
    const auto best = BestResults::Load();
    EXPECT_FLOAT_EQ(best.furthestProgress, GetParam().furthest);
    EXPECT_FLOAT_EQ(best.fastestWinSeconds, GetParam().fastest);
    // A run counts even when its numbers set no record: BadNumbersAreNoRecords still expects 3.
    EXPECT_EQ(best.runs, static_cast<int>(GetParam().runs.size()));
    // Progress is shown in percent and time as minutes and seconds: 0.73 gives 73%, and 125.4 s,
    // which is 2 * 60 + 5.4, gives 2:05. The time is left out while there is no fastest win.
    EXPECT_EQ(BestResults::Describe(best), GetParam().shown);
}

// A win counts as the whole road, so progress 0.98 with a win records 1.0. In the last case the
// NaN is passed over, the win of -4 s gives the whole road but no time, and the 3.0 of a lost run
// does not lift the furthest above 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, BestResultRuns,
    ::testing::Values(BestCase{"None", {}, 0.0f, 0.0f, "First run: no best yet"},
                      BestCase{"LossesKeepTheFurthest", {{false, 0.4f, 30}, {false, 0.73f, 50}, {false, 0.2f, 10}}, 0.73f, 0.0f,
                               "Best: 73% of the road"},
                      BestCase{"AWinIsTheWholeRoad", {{false, 0.5f, 30}, {true, 0.98f, 125.4f}}, 1.0f, 125.4f,
                               "Best: 100% of the road \xC2\xB7 fastest win 2:05"},
                      BestCase{"TheFastestWinStays", {{true, 1, 90}, {true, 1, 140}, {true, 1, 61}}, 1.0f, 61.0f,
                               "Best: 100% of the road \xC2\xB7 fastest win 1:01"},
                      BestCase{"BadNumbersAreNoRecords", {{false, std::nanf(""), 5}, {true, 1, -4}, {false, 3.0f, 1}}, 1.0f, 0.0f,
                               "Best: 100% of the road"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BestResult, AnUnreadableRecordStartsAfresh) {
    auto& store = Engine::PreferenceStore::Main();
    // The four records are bad in different ways: broken JSON, text where a number belongs,
    // progress above 1, and more wins than runs.
    for (const char* stored : {"{not json", R"({"furthestProgress":"far"})", R"({"furthestProgress":5})", R"({"runs":1,"wins":3})"}) {
        // Replaces the good record that the previous pass left behind.
        store.SetString(BestResults::PrefsKey, stored);
        EXPECT_EQ(BestResults::Load().runs, 0) << stored;
        // 0.3 is a new furthest only if nothing of the bad record is kept; a stored 5 would beat
        // it.
        const auto outcome = BestResults::RecordRun(false, 0.3f, 10);
        EXPECT_TRUE(outcome.newFurthest) << stored;
        // Counted from zero: keeping the 1 of the last record would give 2 here.
        EXPECT_EQ(BestResults::Load().runs, 1) << stored;
    }
}

}  // namespace
