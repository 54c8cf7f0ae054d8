// The desktop outboxes: whole lines on disk before a call returns, torn tails mended, rotation at the
// size limit, a file taken away while open, processes killed while writing, and one module per data
// folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>
#include <random>
#include <thread>

#include "engine/core/DiskWriter.h"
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

// Rotation replaces the older ".1": the lines in it an older uploader has not taken (by its "<name>.sent"
// record of the file's inode and the offset it reached) are lost, and the log says how many.
struct LostLinesCase {
    const char* name;
    const char* record;  // "none", "rotated" (at the offset after two lines) or "current"
    const char* logged;  // what the warning says, or "" for none
};

class RotationLossTest : public OutboxTest, public ::testing::WithParamInterface<LostLinesCase> {};

TEST_P(RotationLossTest, ReplacingAnUnsentDotOneSaysHowManyLinesGo) {
    const std::int64_t limit = 40;  // four lines of 9 or 10 bytes per file
    JsonLinesFile file(File(), limit);
    for (int n = 10; n < 18; ++n) ASSERT_TRUE(file.Append(Numbered(n)));  // the second rotation is due
    ASSERT_EQ(ReadLines(file.RotatedPath()).size(), 4u);
    std::filesystem::path record = File();
    record += ".sent";
    const std::string kind = GetParam().record;
    if (kind != "none") {
        struct stat info{};
        ASSERT_EQ(::stat((kind == "rotated" ? file.RotatedPath() : File()).c_str(), &info), 0);
        const std::size_t offset = kind == "rotated" ? ReadLines(file.RotatedPath())[0].size() + ReadLines(file.RotatedPath())[1].size() + 2 : 0;
        WriteFile(record, Engine::Json{{"inode", static_cast<std::uint64_t>(info.st_ino)}, {"offset", offset}}.dump());
    }
    m_log.clear();
    ASSERT_TRUE(file.Append(Numbered(18)));  // the current file moves to ".1"
    const auto warning = std::find_if(m_log.begin(), m_log.end(), [](const std::string& line) { return line.find("rotating") != std::string::npos; });
    if (std::string(GetParam().logged).empty()) {
        EXPECT_EQ(warning, m_log.end()) << *warning;
    } else {
        ASSERT_NE(warning, m_log.end()) << ::testing::PrintToString(m_log);
        EXPECT_NE(warning->find(GetParam().logged), std::string::npos) << *warning;
        EXPECT_NE(warning->find("outbox.jsonl.1"), std::string::npos) << *warning;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, RotationLossTest,
    ::testing::Values(LostLinesCase{"NeverUploaded", "none", "with 4 lines the uploader has not taken"},
                      LostLinesCase{"UploadedHalfway", "rotated", "with 2 lines the uploader has not taken"},
                      LostLinesCase{"UploaderMovedOn", "current", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The uploader keeps a journal of the line ids it finished with (taken by the service, in "<name>.sent",
// or set aside, in "<name>.rejects"): rotation counts the lines of ".1" that are neither.
TEST_F(OutboxTest, ReplacingADotOneCountsTheLinesTheUploadersJournalHasNotFinished) {
    const auto line = [](int n) { return Engine::Json{{"insert_id", "id-" + std::to_string(n)}, {"n", n}}; };
    const auto ids = [](const std::vector<int>& numbers) {
        Engine::Json list = Engine::Json::array();
        for (int n : numbers) list.push_back("id-" + std::to_string(n));
        return list;
    };
    std::filesystem::path journal = File(), rejects = File();
    journal += ".sent";
    rejects += ".rejects";
    struct Case {
        std::vector<int> sent, setAside;
        const char* logged;  // what the warning says, or "" for none
    };
    for (const Case& c : {Case{{}, {}, "with 4 lines the uploader has not taken"}, Case{{10, 11}, {12}, "with 1 line the uploader has not taken"},
                          Case{{10, 11, 13}, {12}, ""}}) {
        std::filesystem::remove_all(File().parent_path());
        std::filesystem::create_directories(File().parent_path());
        JsonLinesFile file(File(), 125);  // four lines of 30 bytes per file
        for (int n = 10; n < 18; ++n) ASSERT_TRUE(file.Append(line(n)));
        ASSERT_EQ(ReadLines(file.RotatedPath()).size(), 4u) << "\".1\" holds ids 10 to 13";
        WriteFile(journal, Engine::Json{{"uploader_state", 2}}.dump() + "\n" + Engine::Json{{"sent", ids(c.sent)}}.dump() + "\n");
        std::string aside;
        for (const Engine::Json& id : ids(c.setAside)) aside += Engine::Json{{"id", id}, {"reason", "refused"}}.dump() + "\n";
        WriteFile(rejects, aside);
        m_log.clear();
        ASSERT_TRUE(file.Append(line(18)));  // the current file replaces ".1"
        const auto warning = std::find_if(m_log.begin(), m_log.end(), [](const std::string& l) { return l.find("rotating") != std::string::npos; });
        if (std::string(c.logged).empty()) {
            EXPECT_EQ(warning, m_log.end()) << *warning;
        } else {
            ASSERT_NE(warning, m_log.end()) << ::testing::PrintToString(m_log);
            EXPECT_NE(warning->find(c.logged), std::string::npos) << *warning;
        }
    }
}

// Someone else may plant a symlink where an outbox goes (pointing at a file of theirs, or root's):
// the outbox never writes through it, reports it, and the target keeps its bytes.
TEST_F(OutboxTest, AnOutboxThatIsASymlinkIsNeverWrittenThrough) {
    const std::filesystem::path target = m_data.Path() / "someone-elses-file";
    WriteFile(target, "keep me\n");
    std::filesystem::create_directories(File().parent_path());
    std::filesystem::create_symlink(target, File());
    JsonLinesFile file(File());
    EXPECT_FALSE(file.Append(Numbered(1)));
    EXPECT_EQ(ReadFile(target), "keep me\n");
    EXPECT_TRUE(Logged("is a symbolic link")) << ::testing::PrintToString(m_log);
}

TEST_F(OutboxTest, TheSizeLimitComesFromTheSettings) {
    ServiceClients::SetAmplitudeClientFactory({});
    Engine::Json settings = DefaultSettings();
    settings["desktopOutboxMaxBytes"] = 4000;
    WriteSettings(settings);
    StartAndSettle();
    for (int i = 0; i < 10; ++i) AScriptableTracker::TrackEvent("FILLER", nullptr, ETrackingEndpoint::AMPLITUDE);
    Engine::DiskWriter::Shared().WaitUntilIdle();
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

// --- A full disk ------------------------------------------------------------------------------------

/// The LAUNCH_SESSION_COMPLETED lines of the outbox, by the session number they complete.
std::map<int, int> CompletionsBySession(const std::filesystem::path& outbox) {
    std::map<int, int> completions;
    for (const Engine::Json& line : ReadJsonLines(outbox))
        if (line.at("event_type") == "LAUNCH_SESSION_COMPLETED") ++completions[line.at("user_properties").at("session").get<int>()];
    return completions;
}

struct DiskFullCase {
    const char* name;
    bool lineFits;  // the outbox may still grow (only the store cannot), or nothing may
};

class DiskFullTest : public OutboxTest, public ::testing::WithParamInterface<DiskFullCase> {};

// A process quits on a full disk: its session's completion cannot be recorded in the store (and, in
// the second case, not in the outbox either). The file size limit stands in for the full disk: the
// store's WAL may not grow, while the small outbox may. The outbox and the store must agree: the next
// start completes that session, and the outbox then holds its completion exactly once.
TEST_P(DiskFullTest, AQuitOnAFullDiskNeverCountsTheSessionTwice) {
    ServiceClients::SetAmplitudeClientFactory({});
    const std::filesystem::path outbox = m_data.Path() / "analytics" / JsonLinesAmplitudeClient::FILE_NAME;
    const std::filesystem::path wal = m_data.Path() / "prefs.sqlite3-wal";
    const bool lineFits = GetParam().lineFits;
    ChildProcess child([&](const ChildProcess::Report& report) {
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        Start();
        Step(5);
        Engine::DiskWriter::Shared().WaitUntilIdle();
        std::error_code ec;
        const auto walSize = std::filesystem::file_size(wal, ec);
        const auto outboxSize = std::filesystem::file_size(outbox, ec);
        if (!AnalyticsModule::isInitialized() || walSize < outboxSize + 4096) report("not ready: wal " + std::to_string(walSize));
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG, as on a full disk
        const rlim_t limit = lineFits ? walSize : 0;
        const rlimit full{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &full);
        AdvanceClock(60);
        Engine::Application::Quitting().Invoke();
        const bool saved = Engine::PreferenceStore::Main().Save();
        report(saved ? "saved" : "not saved");
    });
    ASSERT_EQ(child.Reported(), "not saved");
    ASSERT_TRUE(child.Kill());
    EXPECT_TRUE(CompletionsBySession(outbox).empty()) << "the completion the store could not record is not in the outbox";

    // The next start, with room again, completes the first session once.
    OpenData();
    Start();
    Step(5);
    Engine::DiskWriter::Shared().WaitUntilIdle();
    EXPECT_EQ(CompletionsBySession(outbox), (std::map<int, int>{{1, 1}}));
    for (const std::string& line : ReadLines(outbox)) EXPECT_NO_THROW(Engine::Json::parse(line)) << "torn line: " << line;
}

// A run killed after writing a frame's lines but before its store recorded them leaves lines the
// store knows nothing of (their events are still queued or unsent there): the next start cuts them
// off, also when the run had rotated the file since the last record.
class UnrecordedLinesTest : public OutboxTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnrecordedLinesTest, TheNextStartCutsLinesTheStoreNeverRecorded) {
    ServiceClients::SetAmplitudeClientFactory({});
    const std::filesystem::path outbox = m_data.Path() / "analytics" / JsonLinesAmplitudeClient::FILE_NAME;
    std::filesystem::path rotated = outbox;
    rotated += ".1";
    StartAndSettle();
    QuitRun();
    Engine::DiskWriter::Shared().WaitUntilIdle();
    const Names recorded = ReadLines(outbox);
    ASSERT_FALSE(recorded.empty());
    const std::string ghost = R"({"event_type":"NEVER_RECORDED"})";
    const bool rotatedSince = GetParam();
    std::ofstream(outbox, std::ios::app) << ghost << "\n";  // in place: the file the store recorded
    if (rotatedSince) {
        std::filesystem::rename(outbox, rotated);
        WriteFile(outbox, ghost + "\n" + ghost + "\n");
    } else {
        std::ofstream(outbox, std::ios::app) << ghost << "\n";
    }

    OpenData();
    m_log.clear();
    StartAndSettle();
    QuitRun();
    Engine::DiskWriter::Shared().WaitUntilIdle();
    EXPECT_TRUE(Logged("a run wrote them and ended before it recorded them")) << ::testing::PrintToString(m_log);
    Names all = rotatedSince ? ReadLines(rotated) : Names{};
    for (const std::string& line : ReadLines(outbox)) all.push_back(line);
    EXPECT_EQ(std::count(all.begin(), all.end(), ghost), 0) << ::testing::PrintToString(all);
    ASSERT_GT(all.size(), recorded.size());
    EXPECT_EQ(Names(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(recorded.size())), recorded) << "what was recorded stays";
}

INSTANTIATE_TEST_SUITE_P(Files, UnrecordedLinesTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "RotatedSince" : "Appended"); });

INSTANTIATE_TEST_SUITE_P(Disks, DiskFullTest, ::testing::Values(DiskFullCase{"OnlyTheStoreIsFull", true}, DiskFullCase{"NothingFits", false}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A small tmpfs mounted for the test (unmounted with it); empty when this process may not mount.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path at) : m_path(std::move(at)) {
        std::filesystem::create_directories(m_path);
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=4m,mode=0700") == 0) m_mounted = true;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_mounted = false;
};

/// Fills the file system of `folder` with a file of its own, then frees `pages` pages of it.
bool FillLeavingPages(const std::filesystem::path& folder, int pages) {
    const std::filesystem::path filler = folder / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string block(65536, 'f');
    off_t size = 0;
    for (;;) {
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (written <= 0) break;
        size += written;
    }
    const bool cut = ::ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(pages) * 4096)) == 0;
    ::close(fd);
    return cut;
}

// The same quit on a real full disk: a tmpfs filled up, with one page left (the outbox line still
// fits, the store's WAL does not) or none.
TEST_P(DiskFullTest, AQuitOnAFullTmpfsNeverCountsTheSessionTwice) {
    SmallDisk disk(m_data.Path() / "small-disk");
    if (!disk.Mounted()) GTEST_SKIP() << "this process may not mount a tmpfs";
    ServiceClients::SetAmplitudeClientFactory({});
    const std::filesystem::path outbox = disk.Path() / "analytics" / JsonLinesAmplitudeClient::FILE_NAME;
    const bool lineFits = GetParam().lineFits;
    ChildProcess child([&](const ChildProcess::Report& report) {
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        Engine::PreferenceStore::OpenMain(disk.Path());
        Engine::DataDirectory::Set(disk.Path());
        Start();
        Step(5);
        Engine::DiskWriter::Shared().WaitUntilIdle();
        if (!AnalyticsModule::isInitialized() || !FillLeavingPages(disk.Path(), lineFits ? 1 : 0)) report("not ready");
        AdvanceClock(60);
        Engine::Application::Quitting().Invoke();
        const bool saved = Engine::PreferenceStore::Main().Save();
        report(saved ? "saved" : "not saved");
    });
    ASSERT_EQ(child.Reported(), "not saved");
    ASSERT_TRUE(child.Kill());
    EXPECT_TRUE(CompletionsBySession(outbox).empty()) << "the completion the store could not record is not in the outbox";

    std::filesystem::remove(disk.Path() / "filler");  // room again
    Engine::PreferenceStore::OpenMain(disk.Path());
    Engine::DataDirectory::Set(disk.Path());
    Start();
    Step(5);
    Engine::DiskWriter::Shared().WaitUntilIdle();
    EXPECT_EQ(CompletionsBySession(outbox), (std::map<int, int>{{1, 1}}));
    for (const std::string& line : ReadLines(outbox)) EXPECT_NO_THROW(Engine::Json::parse(line)) << "torn line: " << line;
    Shutdown();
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

// The lock file names its holder and nothing else, whatever an earlier holder (or anyone) left in it.
TEST_F(DataLockTest, TheLockFileHoldsExactlyTheHoldersPidWhateverWasThereBefore) {
    const std::filesystem::path file = m_data.Path() / "analytics" / AnalyticsDataLock::FILE_NAME;
    const std::string pid = std::to_string(::getpid()) + "\n";
    const std::string cases[] = {
        "",                                    // a fresh file
        "7\n",                                 // a shorter pid
        std::string(pid.size(), '9'),          // as long, without its line break
        "1234567890123\n",                     // a longer pid
        std::string(5000, 'x') + "\n1\n",       // anything at all, longer than a block
    };
    for (const std::string& before : cases) {
        AnalyticsDataLock::Release();
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, before);
        std::string problem;
        ASSERT_TRUE(AnalyticsDataLock::Acquire(m_data.Path(), problem)) << problem;
        EXPECT_EQ(ReadFile(file), pid) << "after " << ::testing::PrintToString(before.substr(0, 20));
    }
    AnalyticsDataLock::Release();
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
