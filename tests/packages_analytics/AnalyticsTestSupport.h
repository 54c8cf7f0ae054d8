#pragma once
#include "engine/scope/EngineScope.h"
#include "tests/support/TempFolder.h"
// Shared helpers for the analytics tests: a fresh data and content folder per test, a fixed clock,
// recording service clients, a configurable test tracker and a fixture that starts the module and
// steps frames.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/Adapters/ServiceClients.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "packages/analytics/Runtime/Core/DateTime.h"
#include "packages/analytics/Runtime/Core/IAdvertisingIdentifierProvider.h"
#include "packages/analytics/Runtime/Core/JsonListUtility.h"
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"

namespace AnalyticsTests {

using namespace Kitwork::Analytics;

using TestSupport::TempFolder;

inline std::string ReadFile(const std::filesystem::path& path) { return TestSupport::ReadBytes(path); }
inline void WriteFile(const std::filesystem::path& path, const std::string& text) { TestSupport::WriteBytes(path, text); }

/// The JSON objects of a JSON-lines file.
inline std::vector<Engine::Json> ReadJsonLines(const std::filesystem::path& path) {
    std::vector<Engine::Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(Engine::Json::parse(line));
    return lines;
}

/// One event an Amplitude client was handed.
struct AmplitudeRecord {
    std::string name;
    ValueDictionary eventData;
    ValueDictionary userData;
    EventStamp stamp;
    const AnalyticsValue& Event(const std::string& key) const {
        static const AnalyticsValue none;
        const AnalyticsValue* value = eventData.Find(key);
        return value ? *value : none;
    }
    const AnalyticsValue& User(const std::string& key) const {
        static const AnalyticsValue none;
        const AnalyticsValue* value = userData.Find(key);
        return value ? *value : none;
    }
};

/// What the recording clients saw, in order.
struct Journal {
    std::vector<AmplitudeRecord> amplitude;
    std::vector<AdjustEvent> adjustEvents;
    std::vector<AdjustAdRevenue> adRevenues;
    std::vector<std::string> calls;  // tracker calls, "tag.Call"
    int uploads = 0;
    int amplitudeBeforeInit = 0;   // events a client got before its Init
    int adjustBeforeStart = 0;     // events a client got before its start
    std::vector<std::string> AmplitudeNames() const {
        std::vector<std::string> names;
        for (const auto& record : amplitude) names.push_back(record.name);
        return names;
    }
    std::vector<std::string> AdjustNames() const {
        std::vector<std::string> names;
        for (const auto& event : adjustEvents) names.push_back(event.eventToken);
        return names;
    }
};

inline Journal& Recorded() {
    static auto* journal = new Journal();
    return *journal;
}

class RecordingAmplitudeClient final : public IAmplitudeClient {
public:
    void Init(const std::string&, const std::optional<std::string>&) override { m_initialized = true; }
    void LogEvent(const std::string& eventName, const ValueDictionary& eventData, const ValueDictionary& userData,
                  const EventStamp& stamp) override {
        if (!m_initialized) ++Recorded().amplitudeBeforeInit;
        AmplitudeRecord record;
        record.stamp = stamp;
        record.name = eventName;
        record.eventData.CopyFrom(eventData);
        record.userData.CopyFrom(userData);
        Recorded().amplitude.push_back(std::move(record));
    }
    void LogRevenue(const std::string&, std::int32_t, double, const EventStamp&) override {}
    void UploadEvents() override { ++Recorded().uploads; }

private:
    bool m_initialized = false;
};

/// An attribution client that records what it is asked and lets the test deliver attributions (from
/// any thread) and deep links (main thread).
class RecordingAdjustClient final : public AdjustClient {
public:
    static RecordingAdjustClient*& Last() {
        static RecordingAdjustClient* last = nullptr;
        return last;
    }
    RecordingAdjustClient() { Last() = this; }
    ~RecordingAdjustClient() override {
        if (Last() == this) Last() = nullptr;
    }
    void StartClient(const AdjustConfig& configuration) override {
        config = configuration;
        started = true;
    }
    void TrackEvent(const AdjustEvent& event) override {
        if (!started) ++Recorded().adjustBeforeStart;
        Recorded().adjustEvents.push_back(event);
    }
    void TrackAdRevenue(const AdjustAdRevenue& adRevenue) override { Recorded().adRevenues.push_back(adRevenue); }
    void DeliverAttribution(const AdjustAttribution& attribution) const { config.attributionChangedDelegate(attribution); }
    void DeliverDeeplink(const std::string& url) const { config.deferredDeeplinkDelegate(url); }

    AdjustConfig config;
    bool started = false;
};

/// A tracker configured from the settings: {"type": "TestTracker", "tag": "b", "order": 5}. Its user
/// data adds "<tag>_value" = value; it adds "<tag>_extra" = true to every event; it writes its calls to
/// the journal.
struct TestUserData final : public UserDataRecord<TestUserData> {
    std::int32_t value = 0;
    std::string tag;
    void InitializeUserData() override { value = 7; }
    bool IsValid() const override { return true; }
    void Populate(ValueDictionary& map) const override { map.Add(tag + "_value", value); }
    template <class V>
    void VisitMembers(V& v) {
        VisitBaseMembers(v);
        v("value", value);
    }
};

class TestTracker final : public AScriptableTrackerOf<TestUserData> {
public:
    static std::vector<TestTracker*>& Instances() {
        static std::vector<TestTracker*> instances;
        return instances;
    }
    TestTracker(std::string tag, std::int32_t order) : m_tag(std::move(tag)), m_order(order) { Instances().push_back(this); }
    ~TestTracker() override { std::erase(Instances(), this); }
    static TestTracker* Find(const std::string& tag) {
        for (TestTracker* tracker : Instances())
            if (tracker->m_tag == tag) return tracker;
        return nullptr;
    }

    std::string playerPrefsKey() const override { return "Test_" + m_tag; }
    std::int32_t executionOrder() const override { return m_order; }
    void Initialize() override { Recorded().calls.push_back(m_tag + ".Initialize"); }
    void OnBeforeTrackEvent(const std::string& eventName) override { Recorded().calls.push_back(m_tag + ".Before:" + eventName); }
    void PopulateExtraEventData(const std::string&, ValueDictionary& data) override { data.Set(m_tag + "_extra", true); }
    void OnApplicationPause(bool paused) override { Recorded().calls.push_back(m_tag + (paused ? ".Pause" : ".Resume")); }
    /// Raises an event through the tracker events, as game code does.
    void Raise(const std::string& name, const ValueDictionary* data = nullptr, ETrackingEndpoint endPoint = ETrackingEndpoint::AMPLITUDE) {
        TrackEvent(name, data, endPoint);
    }
    TestUserData& Data() {
        TestUserData& data = userData();
        data.tag = m_tag;
        return data;
    }
    AUserData& GetUserData() override { return Data(); }

private:
    std::string m_tag;
    std::int32_t m_order;
};

inline void RegisterTestTracker() {
    TrackerRegistry::Register("TestTracker", [](Engine::JsonReader& entry) {
        std::string tag = "t";
        std::int32_t order = 0;
        entry.Optional("tag", tag);
        entry.Optional("order", order);
        return std::make_shared<TestTracker>(tag, order);
    });
}

/// Points this process at a data folder and a content folder, as the program does at start-up, with
/// the test tracker type registered.
inline void UseFolders(const std::filesystem::path& data, const std::filesystem::path& content) {
    RegisterTestTracker();
    Engine::Resources::SetContentRoot(content);
    Engine::PreferenceStore::OpenMain(data);
    Engine::DataDirectory::Set(data);
}

/// A second process, forked from the test: it runs `body`, which says how it is doing through
/// `report` once (and may then go on working), and afterwards waits to be killed. It never returns
/// into the test framework. The parent waits for the report.
class ChildProcess {
public:
    using Report = std::function<void(const std::string&)>;

    explicit ChildProcess(const std::function<void(const Report&)>& body) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipeEnds[0]);
            const int out = pipeEnds[1];
            body([out](const std::string& message) {
                (void)!::write(out, message.data(), message.size());
                ::close(out);
            });
            for (;;) ::pause();
        }
        ::close(pipeEnds[1]);
        char buffer[64] = {};
        const ssize_t length = m_pid > 0 ? ::read(pipeEnds[0], buffer, sizeof buffer - 1) : 0;
        ::close(pipeEnds[0]);
        if (length > 0) m_report.assign(buffer, static_cast<std::size_t>(length));
    }
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The child's pid (-1 when it could not be started).
    pid_t Pid() const { return m_pid; }
    /// What the child reported ("" when it ended first).
    const std::string& Reported() const { return m_report; }
    /// Kills the child with SIGKILL and waits for it; true when that signal ended it.
    bool Kill() {
        if (m_pid <= 0) return false;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    std::string m_report;
};

/// An advertising identifier provider the test answers when it likes.
class PendingAdvertisingIdentifier final : public IAdvertisingIdentifierProvider {
public:
    Engine::Task<std::string> GetAdvertisingIdentifierAsync() override { return completion.Task(); }
    Engine::TaskCompletionSource<std::string> completion;
};

/// An advertising identifier provider that answers after a number of frames, as a platform prompt
/// or a slow provider does.
class LateAdvertisingIdentifier final : public IAdvertisingIdentifierProvider {
public:
    LateAdvertisingIdentifier(int frames, std::string id) : m_frames(frames), m_id(std::move(id)) {}
    Engine::Task<std::string> GetAdvertisingIdentifierAsync() override { return Answer(m_frames, m_id); }

private:
    static Engine::Task<std::string> Answer(int frames, std::string id) {
        for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
        co_return id;
    }
    int m_frames;
    std::string m_id;
};

/// 2024-03-10 12:00:00 UTC, a Sunday.
inline Engine::Clock::TimePoint BaseTime() {
    return Engine::Clock::TimePoint(std::chrono::seconds(1710072000));
}

inline void SetClock(DateTime time) {
    Engine::Clock::SetUtcNow(Engine::Clock::TimePoint(std::chrono::duration_cast<Engine::Clock::TimePoint::duration>(
        std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>(time.Ticks() - DateTime::kUnixEpochTicks))));
}

inline void AdvanceClock(double seconds) {
    Engine::Clock::Advance(std::chrono::duration_cast<Engine::Clock::TimePoint::duration>(std::chrono::duration<double>(seconds)));
}

/// Settings for tests: adjust disabled (events flow at once) unless the test turns it on.
inline Engine::Json DefaultSettings() {
    return Engine::Json::parse(R"({
        "maxSessionPauseTime": 300,
        "amplitudeApiKey": "test-key",
        "enableAdjustAndroid": false,
        "enableAdjustIos": false,
        "adjustAndroidAppToken": "secret-token-123",
        "adjustIosAppToken": "secret-token-123",
        "maxWaitForInstallParameters": 10,
        "trackers": [{"type": "AnalyticsModuleTracker"}]
    })");
}

/// Settings with the attribution adapter on, a recording client, and the given waits.
inline Engine::Json AttributionSettings(double maxWait = 10, double simulateDelay = 0) {
    Engine::Json settings = DefaultSettings();
    settings["enableAdjustAndroid"] = true;
    settings["enableAdjustIos"] = true;
    settings["maxWaitForInstallParameters"] = maxWait;
    settings["simulateDelayForInstallParameters"] = simulateDelay;
    return settings;
}

/// The analytics module's own process-wide parts: its facade's state and the service clients.
inline const Engine::ScopePart kAnalyticsParts[] = {
    {"analytics module", nullptr, [] {
         AnalyticsModule::Reset();
         ServiceClients::SetAmplitudeClientFactory({});
         ServiceClients::SetAdjustClientFactory({});
         SetAdvertisingIdentifierProvider(nullptr);
     }},
};

/// The per-test world: its own data folder and content folder, a fixed clock, recording clients.
class AnalyticsTest : public ::testing::Test {
public:
    static void UseRecordingClients() {
        ServiceClients::SetAmplitudeClientFactory([](const AnalyticsModuleSettings&) { return std::make_unique<RecordingAmplitudeClient>(); });
        ServiceClients::SetAdjustClientFactory(
            [](Engine::SceneObject& host, const AnalyticsModuleSettings&) -> AdjustClient* { return host.AddComponent<RecordingAdjustClient>(); });
    }

protected:
    void SetUp() override {
        Recorded() = Journal{};
        RegisterTestTracker();
        Engine::Clock::SetUtcNow(BaseTime());
        Engine::Resources::SetContentRoot(m_content.Path());
        OpenData();
        WriteSettings(DefaultSettings());
        UseRecordingClients();
        SetAdvertisingIdentifierProvider(nullptr);
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            m_log.push_back(std::string(message));
            (void)level;
        });
    }

    void TearDown() override { engineScope.End(); }

    /// (Re)opens the preference store of the test's data folder: what was not saved is lost, as when
    /// the process dies.
    void OpenData() {
        Engine::PreferenceStore::OpenMain(m_data.Path());
        Engine::DataDirectory::Set(m_data.Path());
    }

    void WriteSettings(const Engine::Json& settings) {
        WriteFile(m_content.Path() / "Resources" / "Analytics" / "Settings.json", settings.dump(2));
    }

    /// Ends the "process": the world and its tasks go, as at the end of a run.
    static void Shutdown() {
        Engine::World::Instance().Shutdown();
        Engine::TaskScheduler::Main().Reset();
        Engine::SceneLoader::Clear();
        Engine::Time::Reset();
    }

    /// A normal end of a run: quit notice, then the store saved, then the world gone.
    void QuitRun() {
        Engine::Application::Quitting().Invoke();
        Engine::PreferenceStore::Main().Save();
        Shutdown();
    }

    /// A crash: nothing more is saved; the store is read back from disk.
    void CrashRun() {
        Shutdown();
        OpenData();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }

    /// Starts the module and steps until its start-up task finished (or `maxFrames` passed).
    Engine::Task<void> Start(int maxFrames = 5) {
        Engine::Task<void> task = AnalyticsModule::Initialize();
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) Step();
        return task;
    }

    /// Starts the module and steps a few frames so queued events drain.
    void StartAndSettle(int frames = 10) {
        Start();
        Step(frames);
    }

    /// The attribution client the adapter made (null before).
    static RecordingAdjustClient* RecordedClient() { return RecordingAdjustClient::Last(); }

    AnalyticsModule& Module() {
        AnalyticsModule* module = AnalyticsModule::Instance();
        EXPECT_NE(module, nullptr);
        return *module;
    }

    bool Logged(const std::string& text) const {
        for (const std::string& line : m_log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TempFolder m_data{"-data"};
    TempFolder m_content{"-content"};
    std::vector<std::string> m_log;
    // Every test starts and ends as a fresh process would: it comes up after the folders and the log
    // above and ends in TearDown, while they are still there.
    Engine::EngineScope engineScope{{}, kAnalyticsParts};
};

}  // namespace AnalyticsTests
