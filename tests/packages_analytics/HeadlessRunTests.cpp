// The whole program: two headless runs on one data folder record the first launch once, both
// session starts (the second as session 2) and a session completion in amplitude.jsonl; broken
// module settings stop it; stored data from outside never does; a second process on a data folder
// runs without analytics.
#include <sys/wait.h>

#include <cstdlib>

#include "packages/analytics/Runtime/Core/AnalyticsDataLock.h"
#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

/// A number, or the text of one: events that waited in the queue carry their values as text.
int IntegerOf(const Engine::Json& value) { return value.is_string() ? std::stoi(value.get<std::string>()) : value.get<int>(); }

int RunHeadless(const std::filesystem::path& dataDir, const std::filesystem::path& log) {
    // Both paths are this test's own temp paths; quoted for the shell.
    const std::string command = std::string("'") + DUSTWAIN_BINARY + "' --headless --frames 240 --data-dir '" + dataDir.string() +
                                "' --content-dir '" + DUSTWAIN_SOURCE_DIR + "/content' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRunTest, TwoHeadlessRunsOnOneDataFolderRecordTheSessions) {
    ASSERT_TRUE(std::filesystem::exists(DUSTWAIN_BINARY)) << DUSTWAIN_BINARY;
    TempFolder data("-headless");
    const std::filesystem::path log = data.Path() / "run.log";
    ASSERT_EQ(RunHeadless(data.Path(), log), 0) << ReadFile(log);
    ASSERT_EQ(RunHeadless(data.Path(), log), 0) << ReadFile(log);

    const std::filesystem::path file = data.Path() / "analytics" / "amplitude.jsonl";
    ASSERT_TRUE(std::filesystem::exists(file)) << "no " << file << "; is the analytics module started by the program?\n"
                                               << ReadFile(log);
    int firstLaunches = 0, completions = 0;
    std::vector<int> startedSessions;
    for (const Engine::Json& line : ReadJsonLines(file)) {
        const std::string event = line.at("event").get<std::string>();
        if (event == "LAUNCH_FIRST_TIME") ++firstLaunches;
        if (event == "LAUNCH_SESSION_COMPLETED") ++completions;
        if (event == "LAUNCH_SESSION_STARTED") startedSessions.push_back(IntegerOf(line.at("user_data").at("session")));
    }
    EXPECT_EQ(firstLaunches, 1);
    EXPECT_EQ(startedSessions, (std::vector<int>{1, 2}));
    EXPECT_GE(completions, 1);
    EXPECT_EQ(ReadFile(file).find("desktop-adjust-token"), std::string::npos);
}

/// Runs the program headless for a few frames on `dataDir` with the content in `contentDir`; its
/// output goes to `log`.
int RunProgram(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir, const std::filesystem::path& log) {
    const std::string command = std::string("'") + DUSTWAIN_BINARY + "' --headless --frames 30 --data-dir '" + dataDir.string() +
                                "' --content-dir '" + contentDir.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A copy of the shipped content whose analytics settings are `settings` (null: no settings file).
void CopyContent(const std::filesystem::path& to, const std::string* settings) {
    std::filesystem::copy(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", to, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = to / "Resources" / "Analytics" / "Settings.json";
    std::filesystem::remove(file);
    if (settings) WriteFile(file, *settings);
}

struct BrokenSettingsCase {
    const char* name;
    std::optional<std::string> settings;  // none: the file is missing
    const char* named;                    // what the message names besides the file
};

class BrokenSettingsTest : public ::testing::TestWithParam<BrokenSettingsCase> {};

TEST_P(BrokenSettingsTest, BrokenModuleSettingsStopTheProgramWithTwoAndNameTheFieldPrintably) {
    TempFolder scratch("-settings");
    const std::string* settings = GetParam().settings ? &*GetParam().settings : nullptr;
    CopyContent(scratch.Path() / "content", settings);
    const std::filesystem::path log = scratch.Path() / "run.log";
    EXPECT_EQ(RunProgram(scratch.Path() / "data", scratch.Path() / "content", log), 2);
    const std::string output = ReadFile(log);
    EXPECT_NE(output.find("Analytics/Settings.json"), std::string::npos) << output;
    EXPECT_NE(output.find(GetParam().named), std::string::npos) << output;
    for (unsigned char byte : output) EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte) << " in " << output;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "data" / "analytics" / "amplitude.jsonl"));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, BrokenSettingsTest,
    ::testing::Values(BrokenSettingsCase{"WrongType", R"({"maxSessionPauseTime": "long", "trackers": [{"type": "AnalyticsModuleTracker"}]})",
                                         "maxSessionPauseTime"},
                      BrokenSettingsCase{"Truncated", R"({"maxSessionPauseTime": 300, "trackers": [{"type": "Analyt)", "invalid JSON"},
                      BrokenSettingsCase{"Missing", std::nullopt, "the file is missing"},
                      BrokenSettingsCase{"BinaryJunk", std::string("\x89\xff\xfe\x01\x1b[2J\x00junk", 13), "\\x"},
                      BrokenSettingsCase{"EscapeInAMemberName", std::string(R"({"max\u001b[2J": 1})"), "max\\x1B[2J"},
                      BrokenSettingsCase{"NoSessionTracker", R"({"trackers": []})", "trackers"},
                      BrokenSettingsCase{"NoRotationLimit", R"({"desktopOutboxMaxBytes": 0, "trackers": [{"type": "AnalyticsModuleTracker"}]})",
                                         "desktopOutboxMaxBytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored conversion data that would add keys twice (and one equal to a user-data key), with the
// attribution received: every run still ends with 0 and records its session.
TEST(HeadlessRunTest, StoredConversionDataThatClashesNeverStopsARun) {
    ASSERT_TRUE(std::filesystem::exists(DUSTWAIN_BINARY)) << DUSTWAIN_BINARY;
    TempFolder data("-clash");
    {
        Engine::PreferenceStore store = Engine::PreferenceStore::Open(data.Path());
        store.SetString("Analytics_InstallParameters",
                        R"({"playerPrefsKey":"Analytics_InstallParameters","m_appsFlyerConversionData":)"
                        R"({"m_keys":["session","k","k"],"m_values":["x","1","2"],"exists":true},"m_haveBeenReceived":true})");
        ASSERT_TRUE(store.Save());
    }
    const std::filesystem::path log = data.Path() / "run.log";
    const std::filesystem::path content = std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content";
    for (int run = 1; run <= 2; ++run) ASSERT_EQ(RunProgram(data.Path(), content, log), 0) << "run " << run << ": " << ReadFile(log);
    int completions = 0;
    for (const Engine::Json& line : ReadJsonLines(data.Path() / "analytics" / "amplitude.jsonl"))
        if (line.at("event") == "LAUNCH_SESSION_COMPLETED") ++completions;
    EXPECT_EQ(completions, 2);
}

// Another process holds the data folder: the program runs, says why it has no analytics, and writes
// no outbox.
TEST(HeadlessRunTest, ASecondProcessOnTheDataFolderRunsWithoutAnalytics) {
    TempFolder data("-second");
    ChildProcess holder([&](const ChildProcess::Report& report) {
        std::string problem;
        report(AnalyticsDataLock::Acquire(data.Path(), problem) ? "held" : "refused");
    });
    ASSERT_EQ(holder.Reported(), "held");
    const std::filesystem::path log = data.Path() / "run.log";
    const int code = RunProgram(data.Path(), std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", log);
    const pid_t pid = holder.Pid();
    holder.Kill();
    EXPECT_EQ(code, 0) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("another process (pid " + std::to_string(pid) + ") is using the data folder"), std::string::npos)
        << ReadFile(log);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "analytics" / "amplitude.jsonl"));
}

}  // namespace
}  // namespace AnalyticsTests
