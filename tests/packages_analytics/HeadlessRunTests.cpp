// The whole program: two headless runs on one data folder record the first launch once, both
// session starts (the second as session 2) and a session completion in amplitude.jsonl.
#include <sys/wait.h>

#include <cstdlib>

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

}  // namespace
}  // namespace AnalyticsTests
