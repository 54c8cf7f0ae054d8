// Preference store and record serializer costs: a large save, a cached read, reading a stored record.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A data folder of its own for one benchmark, removed afterwards.
struct BenchFolder {
    fs::path path;
    // The benchmark's name keeps the folders of one run apart, and the process id keeps two runs
    // at the same time from deleting each other's data.
    explicit BenchFolder(const char* name)
        : path(fs::temp_directory_path() / ("dustwain-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        // A path that does not exist is no error here, while a real failure throws and ends the
        // benchmark before it measures old data.
        fs::remove_all(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing. An exception leaving a
        // destructor would end the program, so a folder that can't be removed is simply left
        // behind.
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) keys.push_back("AnalyticsModule_Key_" + std::to_string(i));
    return keys;
}

// 1,000 SetString calls followed by one Save (one transaction, synced to disk).
void BM_PrefsSetString1000ThenSave(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the files are removed only once the
    // store is gone.
    BenchFolder folder("prefs-save");
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(folder.path);
    const std::vector<std::string> keys = MakeKeys(1000);
    const std::string values[2] = {std::string(64, 'a'), std::string(64, 'b')};
    int round = 0;
    for (auto _ : state) {
        // Rounds alternate between the two values: round 0 writes the 'a' string to every key,
        // round 1 the 'b' string. Each SetString therefore changes what the key held, and no Save
        // runs with nothing new to write.
        const std::string& value = values[round++ & 1];
        for (const std::string& key : keys) store.SetString(key, value);
        if (!store.Save()) state.SkipWithError("Save failed");
    }
    // Counts keys, not saves: one iteration is 1,000 items, so the rate includes each key's share
    // of the Save.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_PrefsSetString1000ThenSave)->Unit(benchmark::kMillisecond);

// A Save with one changed key: the cost the event queue pays per sent event.
void BM_PrefsSetStringOneKeyThenSave(benchmark::State& state) {
    BenchFolder folder("prefs-save-one");
    Engine::PreferenceStore store = Engine::PreferenceStore::Open(folder.path);
    for (const std::string& key : MakeKeys(1000)) store.SetString(key, "v");
    // Writes the 1,000 filler keys before timing starts. Otherwise the first timed Save would
    // carry them all instead of one changed key.
    store.Save();
    const std::string values[2] = {std::string(2000, 'a'), std::string(2000, 'b')};
    int round = 0;
    for (auto _ : state) {
        // This key is not among those from MakeKeys, so the first iteration adds it and later ones
        // replace its 2,000 characters with the other letter.
        store.SetString("Analytics_Events_To_Track", values[round++ & 1]);
        if (!store.Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_PrefsSetStringOneKeyThenSave)->Unit(benchmark::kMicrosecond);

// GetString of a key that is present, in a store of 1,000 keys.
void BM_PrefsGetStringHit(benchmark::State& state) {
    // Built without Open and never saved, so this case needs no BenchFolder.
    Engine::PreferenceStore store;
    const std::vector<std::string> keys = MakeKeys(1000);
    for (const std::string& key : keys) store.SetString(key, std::string(64, 'x'));
    const std::string& key = keys[500];
    for (auto _ : state) {
        std::string value = store.GetString(key);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_PrefsGetStringHit);

struct TenMembers {
    std::string appName = "Dustwain";
    std::string deviceId = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    // The shift is done on a 64-bit one because shifting a plain int by 62 is undefined. The sum,
    // 5250086018427387904, still fits a signed 64-bit integer.
    std::int64_t cohortDateTime = (std::int64_t{1} << 62) + 638400000000000000;
    std::int32_t cohortDayNumber = 123;
    std::int32_t sessionCount = 42;
    float ratio = 0.75f;
    double costAmount = 1.99;
    bool isNewUser = false;
    std::vector<std::string> keys = {"session", "days_after_install", "app_version"};
    std::vector<std::string> values = {"42", "7", "0.1.0"};

    // One list of names and members serves both writing and reading. The members are passed as
    // non-const lvalues, so a visitor that reads JSON can assign to them; a member left out here
    // would be in neither direction.
    template <class V>
    void VisitMembers(V& v) {
        v("appName", appName);
        v("deviceId", deviceId);
        v("cohortDateTime", cohortDateTime);
        v("cohortDayNumber", cohortDayNumber);
        v("sessionCount", sessionCount);
        v("ratio", ratio);
        v("costAmount", costAmount);
        v("isNewUser", isNewUser);
        v("keys", keys);
        v("values", values);
    }
};

void BM_RecordFromJsonText10Members(benchmark::State& state) {
    const std::string text = Engine::ToJsonText(TenMembers{});
    // The same record is filled in every iteration, so constructing it is not timed. It already
    // holds the values in the text, so only the return value can show a failed parse.
    TenMembers record;
    for (auto _ : state) {
        if (!Engine::FromJsonText(text, record)) state.SkipWithError("FromJsonText failed");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RecordFromJsonText10Members);

void BM_RecordToJsonText10Members(benchmark::State& state) {
    const TenMembers record;
    for (auto _ : state) {
        std::string text = Engine::ToJsonText(record);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_RecordToJsonText10Members);

}  // namespace
