// The desktop outboxes: whole lines on disk before a call returns, torn tails mended, rotation at the
// size limit, a file taken away while open, processes killed while writing, and one module per data
// folder.
#include <map>
#include <random>
#include <thread>

#include "packages/analytics/Runtime/Core/AnalyticsDataLock.h"
#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

using Names = std::vector<std::string>;

/// Every line of a file, without its newline; a last line without one is returned as it is.
Names ReadLines(const std::filesystem::path& path) {
    Names lines;
    const std::string text = ReadFile(path);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

Engine::Json Numbered(int n) { return Engine::Json{{"n", n}}; }

class OutboxTest : public AnalyticsTest {
protected:
    std::filesystem::path File() const { return m_data.Path() / "analytics" / "outbox.jsonl"; }
};

struct TailCase {
    const char* name;
    const char* before;  // the file's bytes before it is opened
    Names after;         // its lines after one more line was appended
};

class OutboxTailTest : public OutboxTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(OutboxTailTest, OpeningEndsATornLastLineAndKeepsIt) {
    WriteFile(File(), GetParam().before);
    JsonLinesFile file(File());
    ASSERT_TRUE(file.Append(Numbered(1)));
    EXPECT_EQ(ReadLines(File()), GetParam().after);
    EXPECT_EQ(ReadFile(File()).back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    Tails, OutboxTailTest,
    ::testing::Values(TailCase{"Empty", "", {R"({"n":1})"}},
                      TailCase{"Whole", "{\"n\":0}\n", {R"({"n":0})", R"({"n":1})"}},
                      TailCase{"TornByAnOlderBuild", "{\"n\":0}\n{\"n\":0.5,\"ev", {R"({"n":0})", R"({"n":0.5,"ev)", R"({"n":1})"}},
                      TailCase{"OnlyATornLine", "{\"ev", {R"({"ev)", R"({"n":1})"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutboxTest, EveryLineIsInTheFileWhenAppendReturns) {
    JsonLinesFile file(File());
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(file.Append(Numbered(n)));
        // Read by someone else while the writer is still open: nothing waits in a buffer.
        EXPECT_EQ(ReadLines(File()).size(), static_cast<std::size_t>(n + 1));
    }
}

TEST_F(OutboxTest, AFileOverTheLimitMovesToDotOneAndNoLineIsLost) {
    const std::int64_t limit = 40;  // each line is 8 or 9 bytes with its newline
    JsonLinesFile file(File(), limit);
    Names written;
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(file.Append(Numbered(n)));
        written.push_back(Numbered(n).dump());
        EXPECT_LE(std::filesystem::file_size(File()), static_cast<std::uintmax_t>(limit));
    }
    const Names current = ReadLines(File());
    const Names previous = ReadLines(file.RotatedPath());
    ASSERT_FALSE(previous.empty());
    EXPECT_LE(std::filesystem::file_size(file.RotatedPath()), static_cast<std::uintmax_t>(limit));
    // The newest lines, in order: the end of ".1" followed by the current file.
    Names kept = previous;
    kept.insert(kept.end(), current.begin(), current.end());
    EXPECT_EQ(kept, Names(written.end() - static_cast<std::ptrdiff_t>(kept.size()), written.end()));

    // A line longer than the limit still goes out, alone in a new file.
    const Engine::Json big{{"text", std::string(100, 'x')}};
    ASSERT_TRUE(file.Append(big));
    EXPECT_EQ(ReadLines(File()), Names{big.dump()});
    EXPECT_EQ(ReadLines(file.RotatedPath()), current);
}

TEST_F(OutboxTest, AFileTakenAwayWhileOpenIsStartedAgainAtItsPath) {
    JsonLinesFile file(File());
    ASSERT_TRUE(file.Append(Numbered(1)));
    std::filesystem::rename(File(), m_data.Path() / "moved.jsonl");
    ASSERT_TRUE(file.Append(Numbered(2)));
    EXPECT_EQ(ReadLines(File()), Names{R"({"n":2})"});
    std::filesystem::remove(File());
    ASSERT_TRUE(file.Append(Numbered(3)));
    EXPECT_EQ(ReadLines(File()), Names{R"({"n":3})"});
}

TEST_F(OutboxTest, AFileThatCannotBeWrittenIsReportedOnceAndTriedAgainLater) {
    std::filesystem::create_directories(File());  // a folder where the file should be
    JsonLinesFile file(File());
    EXPECT_FALSE(file.Append(Numbered(1)));
    EXPECT_FALSE(file.Append(Numbered(2)));
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(), [](const std::string& line) { return line.find("outbox.jsonl") != std::string::npos; }),
              1);
    std::filesystem::remove(File());
    EXPECT_TRUE(file.Append(Numbered(3)));
    EXPECT_EQ(ReadLines(File()), Names{R"({"n":3})"});
}

TEST_F(OutboxTest, TheSizeLimitComesFromTheSettings) {
    ServiceClients::SetAmplitudeClientFactory({});
    Engine::Json settings = DefaultSettings();
    settings["desktopOutboxMaxBytes"] = 4000;
    WriteSettings(settings);
    StartAndSettle();
    for (int i = 0; i < 10; ++i) AScriptableTracker::TrackEvent("FILLER", nullptr, ETrackingEndpoint::AMPLITUDE);
    const std::filesystem::path outbox = m_data.Path() / "analytics" / JsonLinesAmplitudeClient::FILE_NAME;
    std::filesystem::path rotated = outbox;
    rotated += ".1";
    ASSERT_TRUE(std::filesystem::exists(rotated));
    EXPECT_LE(std::filesystem::file_size(rotated), 4000u);

    for (const std::int64_t bad : {0, -5}) {
        settings["desktopOutboxMaxBytes"] = bad;
        try {
            AnalyticsModuleSettings::FromJsonText(settings.dump(), "Settings.json");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(error.Field(), "desktopOutboxMaxBytes");
        }
    }
}

// --- Processes killed while writing ----------------------------------------------------------------

/// The (run, seq) of a KILL_TEST line; values that waited in the queue come back as text.
std::pair<int, int> RunAndSeq(const Engine::Json& line) {
    const auto number = [](const Engine::Json& value) { return value.is_string() ? std::stoi(value.get<std::string>()) : value.get<int>(); };
    const Engine::Json& data = line.at("event_properties");
    return {number(data.at("run")), number(data.at("seq"))};
}

// Many processes in turn track an event every frame into the persisted queue while the queue drains
// one event per frame into the outbox, and each is killed with SIGKILL at a random moment. A final
// run drains what is left. Every line of the outbox then reads back whole, every event tracked is
// there in order (an event is written again only when the kill fell between its line and the save of
// the queue without it), and the torn line an older build left is kept as it was.
TEST(OutboxKillTest, ProcessesKilledAtRandomMomentsLeaveWholeLinesInOrder) {
    TempFolder data("-kill-outbox");
    TempFolder content("-kill-outbox-content");
    Engine::Json settings = DefaultSettings();
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteFile(content.Path() / "Resources" / "Analytics" / "Settings.json", settings.dump());
    const std::filesystem::path outbox = data.Path() / "analytics" / JsonLinesAmplitudeClient::FILE_NAME;
    const std::string tornByOlderBuild = R"({"event":"OLDER_BUILD","event_da)";  // an older build's own format
    WriteFile(outbox, tornByOlderBuild);
    {
        // One event waits in the queue, so every event of the runs goes through it.
        Engine::PreferenceStore store = Engine::PreferenceStore::Open(data.Path());
        store.SetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY,
                        R"({"m_data":[{"eventName":"SEED","m_eventDataKeys":[],"m_eventDataValues":[],)"
                        R"("m_userDataKeys":[],"m_userDataValues":[],"endPoint":0}]})");
        ASSERT_TRUE(store.Save());
    }

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    constexpr int kRuns = 40;
    for (int run = 0; run < kRuns; ++run) {
        ChildProcess child([&](const ChildProcess::Report& report) {
            Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
            UseFolders(data.Path(), content.Path());
            AnalyticsModule::Initialize();
            Engine::Frame::Run(1.0f / 60.0f);
            TestTracker* tracker = TestTracker::Find("t");
            if (!AnalyticsModule::isInitialized() || !tracker) report("failed");
            ValueDictionary payload;
            for (int seq = 0; tracker; ++seq) {
                payload.Clear();
                payload.Add("run", run);
                payload.Add("seq", seq);
                tracker->Raise("KILL_TEST", &payload);
                // The first event is in the stored queue: from here on the kill may come at any moment.
                if (seq == 0) report("ready");
                Engine::Frame::Run(1.0f / 60.0f);
            }
        });
        ASSERT_EQ(child.Reported(), "ready");
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 50000)(random)));
        ASSERT_TRUE(child.Kill());
    }

    // The last run ends normally and sends what is left.
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    UseFolders(data.Path(), content.Path());
    AnalyticsModule::Initialize();
    for (int i = 0; i < 200 && (!AnalyticsModule::Instance() || AnalyticsModule::Instance()->eventsToTrack().Count() > 0); ++i)
        Engine::Frame::Run(1.0f / 60.0f);
    ASSERT_NE(AnalyticsModule::Instance(), nullptr);
    EXPECT_EQ(AnalyticsModule::Instance()->eventsToTrack().Count(), 0);
    Engine::World::Instance().Shutdown();
    Engine::TaskScheduler::Main().Reset();
    Engine::Log::SetSink({});

    const std::string text = ReadFile(outbox);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::pair<int, int>> events;
    int torn = 0, seeds = 0;
    for (const std::string& line : ReadLines(outbox)) {
        if (line == tornByOlderBuild) {
            ++torn;
            continue;
        }
        Engine::Json parsed;
        try {
            parsed = Engine::Json::parse(line);
        } catch (const std::exception&) {
            ADD_FAILURE() << "torn line: " << line;
            continue;
        }
        const std::string event = parsed.at("event_type").get<std::string>();
        if (event == "SEED") ++seeds;
        if (event == "KILL_TEST") events.push_back(RunAndSeq(parsed));
    }
    EXPECT_EQ(torn, 1);
    EXPECT_GE(seeds, 1);
    // An event may be written twice in a row (killed before the queue was saved without it); after
    // folding those, runs and their events are in order, and each run's events are all there.
    events.erase(std::unique(events.begin(), events.end()), events.end());
    ASSERT_GE(events.size(), static_cast<std::size_t>(kRuns)) << "every run queued at least one event before it was killed";
    std::map<int, int> lastSeq;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(events[i - 1], events[i]) << "out of order at " << i;
        }
        const auto [run, seq] = events[i];
        const auto found = lastSeq.find(run);
        EXPECT_EQ(seq, found == lastSeq.end() ? 0 : found->second + 1) << "run " << run << " lost an event before seq " << seq;
        lastSeq[run] = seq;
    }

    Engine::DataDirectory::Clear();
    Engine::PreferenceStore::Main() = Engine::PreferenceStore();
    AnalyticsDataLock::Release();
}

// --- One module per data folder -------------------------------------------------------------------

/// A second process that takes the analytics lock of `data` and waits to be killed.
std::unique_ptr<ChildProcess> HoldLockInAnotherProcess(const std::filesystem::path& data) {
    auto child = std::make_unique<ChildProcess>([&](const ChildProcess::Report& report) {
        std::string problem;
        report(AnalyticsDataLock::Acquire(data, problem) ? "held" : "refused");
    });
    EXPECT_EQ(child->Reported(), "held");
    return child;
}

class DataLockTest : public AnalyticsTest {};

TEST_F(DataLockTest, ASecondProcessOnTheDataFolderRunsWithoutAnalyticsAndSaysWhy) {
    const auto holder = HoldLockInAnotherProcess(m_data.Path());
    Engine::Task<void> startUp = Start();
    EXPECT_TRUE(startUp.IsCompletedSuccessfully());
    EXPECT_FALSE(AnalyticsModule::isInitialized());
    EXPECT_TRUE(Logged("another process (pid " + std::to_string(holder->Pid()) + ") is using the data folder")) << ::testing::PrintToString(m_log);
    AScriptableTracker::TrackEvent("REFUSED", nullptr, ETrackingEndpoint::AMPLITUDE);
    Step(3);
    EXPECT_TRUE(Recorded().amplitude.empty());
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY));

    // Once the other process is gone (killed, even), the folder is free.
    holder->Kill();
    Step(1);
    Start();
    EXPECT_TRUE(AnalyticsModule::isInitialized());
    EXPECT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED"}));
}

TEST_F(DataLockTest, TheProcessThatHoldsTheLockMayStartAgainAndAnotherFolderMovesIt) {
    std::string problem;
    EXPECT_TRUE(AnalyticsDataLock::Acquire(m_data.Path(), problem));
    EXPECT_TRUE(AnalyticsDataLock::Acquire(m_data.Path(), problem));
    EXPECT_TRUE(problem.empty()) << problem;
    TempFolder other("-other");
    EXPECT_TRUE(AnalyticsDataLock::Acquire(other.Path(), problem));
    // The first folder is free again: another process may take it.
    HoldLockInAnotherProcess(m_data.Path());
    AnalyticsDataLock::Release();
}

}  // namespace
}  // namespace AnalyticsTests
