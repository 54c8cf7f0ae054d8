// The player's analytics switch in the built program: while it is off a run records nothing new, and
// what an earlier run left queued stays queued and unsent; on again, the queue goes out. Every run in a
// window asks for the legal terms only until they are accepted (see the window tests).
#include <filesystem>
#include <fstream>

#include "ProgramRunner.h"
#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Services/Analytics/AnalyticsRecording.h"
#include "packages/analytics/Runtime/Core/TrackEventCacheDataQueue.h"

namespace AppTests {
namespace {

namespace fs = std::filesystem;
using Orbelle::Dustwain::Services::Analytics::AnalyticsRecording;

/// Lines of an outbox (0 when it does not exist).
std::size_t OutboxLines(const fs::path& data, const char* name) {
    std::ifstream in(data / "analytics" / name);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) lines += line.empty() ? 0 : 1;
    return lines;
}

void SetStored(const fs::path& data, const char* key, int value) {
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(data);
    store.SetInt(key, value);
    store.Save();
}

std::string StoredQueue(const fs::path& data) {
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(data);
    return store.GetString(Kitwork::Analytics::TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY);
}

/// The shipped content with analytics settings changed.
fs::path ContentWith(const ScratchFolder& scratch, const char* name, const Engine::Json& settings) {
    const fs::path content = scratch.Path() / name;
    fs::copy(fs::path(DUSTWAIN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    const fs::path file = content / "Resources" / "Analytics" / "Settings.json";
    Engine::Json document = Engine::LoadJsonFile(file);
    for (const auto& [key, value] : settings.items()) document[key] = value;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << document.dump(4);
    return content;
}

TEST(Privacy, WithAnalyticsOffNothingNewIsRecordedAndTheQueueWaitsUnsent) {
    ScratchFolder scratch;
    const fs::path data = scratch.Path() / "data";
    const std::string dataArg = data.string();

    // Off from the first launch: not even the launch is recorded.
    ScratchFolder fresh;
    const fs::path freshData = fresh.Path() / "data";
    SetStored(freshData, AnalyticsRecording::StoreKey, 0);
    const RunResult off = RunProgram(fresh, {"--headless", "--frames", "120", "--data-dir", freshData.string()});
    ASSERT_EQ(off.exitCode, 0) << off.err;
    EXPECT_EQ(OutboxLines(freshData, "amplitude.jsonl"), 0u);
    EXPECT_EQ(OutboxLines(freshData, "adjust.jsonl"), 0u);

    // On, with the attribution never arriving: the launch's events wait in the stored queue.
    const fs::path waiting = ContentWith(scratch, "waiting", {{"desktopAttributionDelay", -1}, {"maxWaitForInstallParameters", 1000}});
    const RunResult first = RunProgram(scratch, {"--headless", "--frames", "60", "--data-dir", dataArg, "--content-dir", waiting.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string queued = StoredQueue(data);
    ASSERT_FALSE(queued.empty()) << "the launch's events should wait in the queue";
    EXPECT_EQ(OutboxLines(data, "amplitude.jsonl"), 0u);

    // Off, with nothing left to wait for: the queue stays as it was, unsent, and nothing is added.
    SetStored(data, AnalyticsRecording::StoreKey, 0);
    const fs::path flowing = ContentWith(scratch, "flowing", {{"maxWaitForInstallParameters", 0}});
    const RunResult second = RunProgram(scratch, {"--headless", "--frames", "120", "--data-dir", dataArg, "--content-dir", flowing.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(StoredQueue(data), queued);
    EXPECT_EQ(OutboxLines(data, "amplitude.jsonl"), 0u);

    // On again: the queue goes out.
    SetStored(data, AnalyticsRecording::StoreKey, 1);
    const RunResult third = RunProgram(scratch, {"--headless", "--frames", "240", "--data-dir", dataArg, "--content-dir", flowing.string()});
    ASSERT_EQ(third.exitCode, 0) << third.err;
    EXPECT_GT(OutboxLines(data, "amplitude.jsonl"), 0u);
}

}  // namespace
}  // namespace AppTests
