// Analytics costs: one event through the route with three trackers (user data, extra event data, the
// session tracker's stamp) to the Amplitude client, a save of a queue of 1,000 events, and one line
// appended to a desktop outbox (written whole and synced to disk).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Frame.h"
#include "engine/core/Resources.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"
#include "packages/analytics/Runtime/Core/Adapters/ServiceClients.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"

namespace {

namespace fs = std::filesystem;
using namespace Kitwork::Analytics;

struct BenchFolder {
    fs::path path;
    explicit BenchFolder(const char* name)
        : path(fs::temp_directory_path() / ("dustwain-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

/// Counts events; sends nothing.
class CountingAmplitudeClient final : public IAmplitudeClient {
public:
    static inline std::int64_t events = 0;
    void Init(const std::string&, const std::optional<std::string>&) override {}
    void LogEvent(const std::string&, const ValueDictionary& eventData, const ValueDictionary& userData, const EventStamp&) override {
        events += static_cast<std::int64_t>(eventData.Count() + userData.Count() > 0);
    }
    void LogRevenue(const std::string&, std::int32_t, double, const EventStamp&) override {}
    void UploadEvents() override {}
};

struct BenchUserData final : public UserDataRecord<BenchUserData> {
    std::int32_t level = 12;
    std::string skin = "default";
    bool tutorialDone = true;
    void InitializeUserData() override {}
    bool IsValid() const override { return true; }
    void Populate(ValueDictionary& map) const override {
        map.Add(playerPrefsKey == "Bench_A" ? "a_level" : "b_level", level);
        map.AddText(playerPrefsKey == "Bench_A" ? "a_skin" : "b_skin", skin);
        map.Add(playerPrefsKey == "Bench_A" ? "a_tutorial" : "b_tutorial", tutorialDone);
    }
    template <class V>
    void VisitMembers(V& v) {
        VisitBaseMembers(v);
        v("level", level);
        v("skin", skin);
        v("tutorialDone", tutorialDone);
    }
};

class BenchTracker final : public AScriptableTrackerOf<BenchUserData> {
public:
    explicit BenchTracker(std::string key) : m_key(std::move(key)) {}
    std::string playerPrefsKey() const override { return m_key; }
    void Initialize() override {}
    void PopulateExtraEventData(const std::string&, ValueDictionary& data) override { data.Set(m_key, 1); }
    void Raise(const std::string& name, const ValueDictionary& data) { TrackEvent(name, &data, ETrackingEndpoint::AMPLITUDE); }

private:
    std::string m_key;
};

/// A started module with the session tracker and two bench trackers, on a store in `dataDir`
/// (empty: in memory).
std::shared_ptr<BenchTracker> StartModule(const fs::path& content, const fs::path& dataDir) {
    auto tracker = std::make_shared<BenchTracker>("Bench_A");
    auto other = std::make_shared<BenchTracker>("Bench_B");
    TrackerRegistry::Register("BenchTrackerA", [tracker](Engine::JsonReader&) { return tracker; });
    TrackerRegistry::Register("BenchTrackerB", [other](Engine::JsonReader&) { return other; });
    fs::create_directories(content / "Resources" / "Analytics");
    std::ofstream(content / "Resources" / "Analytics" / "Settings.json")
        << R"({"enableAdjustAndroid": false, "enableAdjustIos": false,
              "trackers": [{"type": "BenchTrackerA"}, {"type": "AnalyticsModuleTracker"}, {"type": "BenchTrackerB"}]})";
    Engine::Resources::SetContentRoot(content);
    if (dataDir.empty())
        Engine::PreferenceStore::Main() = Engine::PreferenceStore();
    else
        Engine::PreferenceStore::OpenMain(dataDir);
    ServiceClients::SetAmplitudeClientFactory([](const AnalyticsModuleSettings&) { return std::make_unique<CountingAmplitudeClient>(); });
    AnalyticsModule::Initialize();
    Engine::Frame::Run(1.0f / 60.0f);
    return tracker;
}

void StopModule() {
    Engine::World::Instance().Shutdown();
    Engine::TaskScheduler::Main().Reset();
    ServiceClients::SetAmplitudeClientFactory({});
    TrackerRegistry::Unregister("BenchTrackerA");
    TrackerRegistry::Unregister("BenchTrackerB");
    Engine::PreferenceStore::Main() = Engine::PreferenceStore();
}

void RunEventRoute(benchmark::State& state, bool onDisk) {
    BenchFolder content("analytics-route-content");
    BenchFolder data("analytics-route-data");
    std::shared_ptr<BenchTracker> tracker = StartModule(content.path, onDisk ? data.path : fs::path());
    if (!AnalyticsModule::isInitialized()) state.SkipWithError("the module did not start");
    ValueDictionary eventData(4);
    eventData.Add("level", 3);
    eventData.AddText("result", "win");
    eventData.Add("seconds", 93.5);
    const std::string name = "LEVEL_COMPLETED";
    for (auto _ : state) tracker->Raise(name, eventData);
    state.SetItemsProcessed(state.iterations());
    StopModule();
}

// One event from a tracker through three trackers (each adds event data and user data; the session
// tracker stamps and stores its record) to the Amplitude client, with an in-memory store.
void BM_AnalyticsEventThroughThreeTrackers(benchmark::State& state) { RunEventRoute(state, false); }
BENCHMARK(BM_AnalyticsEventThroughThreeTrackers)->Unit(benchmark::kMicrosecond);

// The same with the store on disk: the session tracker's record reaches the disk with every event.
void BM_AnalyticsEventThroughThreeTrackersOnDisk(benchmark::State& state) { RunEventRoute(state, true); }
BENCHMARK(BM_AnalyticsEventThroughThreeTrackersOnDisk)->Unit(benchmark::kMicrosecond);

/// A queue of 1,000 events shaped like the module's own: two event-data entries and the standard
/// seventeen user-data entries.
TrackEventCacheDataQueue ThousandEvents() {
    ValueDictionary data;
    data.Add("session_during_day", 2);
    data.Add("session_time", 812.25);
    ValueDictionary user;
    const char* keys[] = {"app", "uuid", "idfa_gaid", "cohort_day", "cohort_day_number", "cohort_year_number", "cohort_weekday",
                          "cohort_week_number", "start_version", "device_type", "app_version", "session", "days_after_install",
                          "active_days_after_install", "time_spent_in_game", "install_parameters_updated",
                          "analytics_module_version"};
    for (const char* key : keys) user.AddText(key, "6f1c2a0e-93b4-4c1d-8e7a-2b5d9c0f4a11");
    TrackEventCacheDataQueue queue;
    for (int i = 0; i < 1000; ++i) queue.Enqueue("LAUNCH_SESSION_COMPLETED", &data, &user, ETrackingEndpoint::AMPLITUDE);
    return queue;
}

// The queue's stored text of 1,000 events (serialisation only).
void BM_AnalyticsQueueOf1000ToJson(benchmark::State& state) {
    const TrackEventCacheDataQueue queue = ThousandEvents();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = queue.ToJsonText();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AnalyticsQueueOf1000ToJson)->Unit(benchmark::kMillisecond);

// A save of a queue of 1,000 events: serialised, stored and committed to disk.
void BM_AnalyticsSaveQueueOf1000(benchmark::State& state) {
    BenchFolder data("analytics-queue-save");
    Engine::PreferenceStore::OpenMain(data.path);
    const TrackEventCacheDataQueue queue = ThousandEvents();
    for (auto _ : state) queue.Save();
    if (Engine::PreferenceStore::Main().HasUnsavedChanges()) state.SkipWithError("the save did not reach the disk");
    Engine::PreferenceStore::Main() = Engine::PreferenceStore();
}
BENCHMARK(BM_AnalyticsSaveQueueOf1000)->Unit(benchmark::kMillisecond);

// One event line of about 1.5 KB (the size of a real one) appended to an outbox, on disk when it returns.
void BM_AnalyticsOutboxAppendLine(benchmark::State& state) {
    BenchFolder data("analytics-outbox");
    JsonLinesFile file(data.path / "outbox.jsonl", 64 * 1024 * 1024);
    const std::string line(1500, 'x');
    std::int64_t written = 0;
    for (auto _ : state) written += file.AppendLine(line) ? 1 : 0;
    if (written != state.iterations()) state.SkipWithError("a line was not written");
}
BENCHMARK(BM_AnalyticsOutboxAppendLine)->Unit(benchmark::kMicrosecond);

}  // namespace
