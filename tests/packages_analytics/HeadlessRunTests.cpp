// The whole program: two headless runs on one data folder record the first launch once, both
// session starts (the second as session 2) and a session completion in amplitude.jsonl; broken
// module settings stop it; stored data from outside never does; a second process on a data folder
// runs without analytics.
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <set>

#include "packages/analytics/Runtime/Core/AnalyticsDataLock.h"
#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

/// Runs the program headless for `frames` frames on `dataDir` with the content in `contentDir`; its
/// output goes to `log`. The paths are the test's own temp paths, quoted for the shell.
int RunProgram(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir, const std::filesystem::path& log,
               int frames = 30) {
    // The redirection of standard error follows that of standard output, so both end in the log.
    // The single > empties the log first, so after several runs it holds the output of the last
    // one.
    const std::string command = std::string("'") + DUSTWAIN_BINARY + "' --headless --frames " + std::to_string(frames) + " --data-dir '" +
                                dataDir.string() + "' --content-dir '" + contentDir.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be decoded. A program
    // ended by a signal gives -1, which no exit code from 0 to 255 can be mistaken for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using Json = Engine::Json;

/// One rule of an upload format, checked on every line of an outbox.
struct LineRule {
    // Goes into the failure message together with the line that broke the rule, so it is worded as
    // what should hold.
    const char* rule;
    // A std::function rather than a plain function pointer, because some rules capture the device
    // id or the settings.
    std::function<bool(const Json& line)> holds;
};

// The order of the tests matters: the const operator[] may be used only on a member that exists,
// and get<std::string> throws on another type. Empty text counts as missing.
bool IsText(const Json& line, const char* key) { return line.contains(key) && line[key].is_string() && !line[key].get<std::string>().empty(); }

/// Milliseconds (or seconds) since the epoch of a moment between 2020 and a day from now.
bool IsRecent(const Json& value, std::int64_t perSecond) {
    // A number written with a fraction or exponent is refused even if its value is whole, since
    // the formats ask for integers.
    if (!value.is_number_integer()) return false;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr)) * perSecond;
    const std::int64_t number = value.get<std::int64_t>();
    // The bounds also catch the wrong unit. With perSecond 1000 the lower one is 1577836800000, so
    // a time in seconds such as 1710072000 falls far below it; with perSecond 1 a time in
    // milliseconds lies far above the upper one.
    return number >= 1577836800LL * perSecond && number <= now + 86400 * perSecond;
}

/// Amplitude's HTTP V2 event object.
std::vector<LineRule> AmplitudeRules(const std::string& deviceId) {
    // The rules outlive this call, so the lambdas that need the device id hold a copy of it.
    return {
        {"event_type is a name", [](const Json& l) { return IsText(l, "event_type"); }},
        {"device_id is the stored device uuid, at least 5 characters",
         [deviceId](const Json& l) { return IsText(l, "device_id") && l["device_id"] == deviceId && deviceId.size() >= 5; }},
        {"no user_id without a custom user id", [](const Json& l) { return !l.contains("user_id"); }},
        {"time is an integer in milliseconds", [](const Json& l) { return l.contains("time") && IsRecent(l["time"], 1000); }},
        {"session_id is the session's start in milliseconds, or -1",
         [](const Json& l) {
             // The session start may equal the time of the event, as for the first event of a
             // session, but may not be later. -1 is accepted without the time checks.
             return l.contains("session_id") && l["session_id"].is_number_integer() &&
                    (l["session_id"] == -1 ||
                     (IsRecent(l["session_id"], 1000) && l["session_id"].get<std::int64_t>() <= l["time"].get<std::int64_t>()));
         }},
        {"event_properties is an object", [](const Json& l) { return l.contains("event_properties") && l["event_properties"].is_object(); }},
        {"user_properties is an object with typed values",
         [](const Json& l) {
             // A session number sent as the text "1" fails here, so this also shows that values
             // which waited in the stored queue came out with their types.
             return l.contains("user_properties") && l["user_properties"].is_object() && l["user_properties"]["session"].is_number_integer() &&
                    l["user_properties"]["uuid"].is_string();
         }},
        {"insert_id is at most 36 characters",
         [](const Json& l) { return IsText(l, "insert_id") && l["insert_id"].get<std::string>().size() <= 36; }},
        {"app_version, platform and os_name are set",
         [](const Json& l) { return IsText(l, "app_version") && IsText(l, "platform") && IsText(l, "os_name"); }},
        {"no member of the old format", [](const Json& l) { return !l.contains("event") && !l.contains("event_data") && !l.contains("user_data"); }},
    };
}

/// The attribution service's server-to-server parameters.
std::vector<LineRule> AdjustRules(const Json& settings) {
    // The settings are captured by copy for the same reason as the device id above. Expected
    // values are read from them, so changing the shipped token or environment needs no change
    // here.
    return {
        {"s2s is 1", [](const Json& l) { return l.contains("s2s") && l["s2s"] == 1; }},
        {"app_token is the settings' token",
         [settings](const Json& l) { return IsText(l, "app_token") && l["app_token"] == settings["adjustAndroidAppToken"]; }},
        {"an event has its token and callback_params; ad revenue its source",
         [](const Json& l) { return (IsText(l, "event_token") && l.contains("callback_params")) || (IsText(l, "source") && l.contains("revenue")); }},
        {"an advertising id or a backup device id",
         [](const Json& l) { return IsText(l, "gps_adid") || IsText(l, "idfa") || IsText(l, "web_uuid"); }},
        {"created_at_unix is an integer in seconds",
         [](const Json& l) { return l.contains("created_at_unix") && IsRecent(l["created_at_unix"], 1); }},
        {"environment follows the settings",
         [settings](const Json& l) {
             // 1 selects production; any other value has to give sandbox.
             return l.contains("environment") && l["environment"] == (settings["adjustEnvironment"] == 1 ? "production" : "sandbox");
         }},
        {"callback_params is JSON text of an object",
         [](const Json& l) {
             // Ad revenue lines may leave callback_params out, and they are recognised by their
             // source. Any other line without it breaks the rule.
             if (!l.contains("callback_params")) return l.contains("source");
             // The member is text that holds JSON, so it is parsed a second time. With exceptions
             // turned off, broken text gives a discarded value, which is not an object, so the
             // rule fails with its message instead of the test ending in an exception.
             return l["callback_params"].is_string() && Json::parse(l["callback_params"].get<std::string>(), nullptr, false).is_object();
         }},
        {"insert_id names the line", [](const Json& l) { return IsText(l, "insert_id") && l["insert_id"].get<std::string>().size() == 36; }},
        {"ad revenue is the publisher's, with its impression count",
         [](const Json& l) { return !l.contains("source") || (l["source"] == "publisher" && l["ad_impressions_count"] == 1); }},
        {"revenue comes with its currency",
         [](const Json& l) { return !l.contains("revenue") || (l["revenue"].is_number() && IsText(l, "currency")); }},
    };
}

void CheckRules(const std::vector<Json>& lines, const std::vector<LineRule>& rules, const char* file) {
    // Uses EXPECT, so one run reports every broken rule on every line. An empty list passes
    // without a check; the counts the caller tests afterwards rule that out.
    for (const Json& line : lines)
        for (const LineRule& rule : rules) EXPECT_TRUE(rule.holds(line)) << file << ": " << rule.rule << ": " << line.dump();
}

TEST(HeadlessRunTest, TwoHeadlessRunsRecordTheSessionsInTheServicesUploadFormats) {
    ASSERT_TRUE(std::filesystem::exists(DUSTWAIN_BINARY)) << DUSTWAIN_BINARY;
    TempFolder data("-headless");
    const std::filesystem::path log = data.Path() / "run.log";
    const std::filesystem::path content = std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content";
    const std::filesystem::path file = data.Path() / "analytics" / "amplitude.jsonl";
    const std::filesystem::path adjustFile = data.Path() / "analytics" / "adjust.jsonl";
    // Reads the outbox again at each call, because the program adds to it between the runs. The
    // comparison adds 1 for a match and 0 otherwise.
    const auto sessionStarts = [&] {
        int count = 0;
        for (const Json& line : ReadJsonLines(file)) count += line.at("event_type") == "LAUNCH_SESSION_STARTED";
        return count;
    };
    // Events wait in the stored queue for the attribution, which the desktop client delivers from a
    // thread of its own: a short run on a busy machine can end before it. So the runs go on (two at
    // least) until the attribution is out and every run's session start with it, however long that
    // takes, instead of trusting a number of frames to be enough.
    int runs = 0;
    // The steady clock is not moved by changes to the system time. If the three minutes run out,
    // the loop just ends and the checks below report what is missing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    do {
        ASSERT_EQ(RunProgram(data.Path(), content, log, 240), 0) << ReadFile(log);
        // The wanted number of session starts grows with the runs. If two runs have left one start
        // in the outbox, 1 < 2 asks for a third run, which then needs three starts, counting those
        // that waited in the store.
        ++runs;
    } while ((runs < 2 || ReadJsonLines(adjustFile).empty() || sessionStarts() < runs) && std::chrono::steady_clock::now() < until);

    ASSERT_TRUE(std::filesystem::exists(file)) << "no " << file << "; is the analytics module started by the program?\n"
                                               << ReadFile(log);
    const std::vector<Json> amplitude = ReadJsonLines(file);
    const std::vector<Json> adjust = ReadJsonLines(adjustFile);
    std::string deviceId;
    {
        // Takes the device id from the preferences the program stored, not from the outbox, so the
        // rule compares two separate sources. The runs have ended, so nothing is writing to the
        // store now.
        Engine::PreferenceStore store = Engine::PreferenceStore::Open(data.Path());
        deviceId = store.GetString("Engine_DeviceUniqueIdentifier");
    }
    const Json settings = Json::parse(ReadFile(content / "Resources" / "Analytics" / "Settings.json"));
    CheckRules(amplitude, AmplitudeRules(deviceId), "amplitude.jsonl");
    CheckRules(adjust, AdjustRules(settings), "adjust.jsonl");

    int firstLaunches = 0, completions = 0;
    std::vector<int> startedSessions;
    std::set<std::string> insertIds;
    for (const Json& line : amplitude) {
        const std::string event = line.at("event_type").get<std::string>();
        // A missing id reads as empty text instead of throwing. Two such lines would share one
        // entry in the set and make it smaller than the number of events.
        insertIds.insert(line.value("insert_id", ""));
        if (event == "LAUNCH_FIRST_TIME") ++firstLaunches;
        if (event == "LAUNCH_SESSION_COMPLETED") ++completions;
        if (event == "LAUNCH_SESSION_STARTED") {
            // Collected in file order, so the comparison with everySession below checks the order
            // as well as the numbers.
            startedSessions.push_back(line.at("user_properties").at("session").get<int>());
            EXPECT_TRUE(line.at("event_properties").at("session_during_day").is_number_integer()) << line.dump();
        }
    }
    EXPECT_EQ(insertIds.size(), amplitude.size()) << "insert_id is unique per event";
    EXPECT_EQ(firstLaunches, 1);
    std::vector<int> everySession(static_cast<std::size_t>(runs));
    // Builds the expected sessions: three runs give 1, 2, 3. Comparing whole lists catches a
    // session that was skipped, repeated or written out of order.
    std::iota(everySession.begin(), everySession.end(), 1);
    EXPECT_EQ(startedSessions, everySession) << "the second and later runs as sessions 2, 3 ...";
    // A lower bound, because the loop above waits for session starts and not for completions;
    // those of the last runs may still be in the stored queue.
    EXPECT_GE(completions, 1);
    // Stops on failure, since the next line reads the first element.
    ASSERT_EQ(adjust.size(), 1u) << "the install is attributed once";
    EXPECT_EQ(adjust[0].at("event_token"), settings["adjustEventTokens"]["INSTALL_PARAMETERS_RECEIVED"]);
    // Searches the raw text of the file, so the key would be found in any member, at any depth.
    EXPECT_EQ(ReadFile(file).find(settings["amplitudeApiKey"].get<std::string>()), std::string::npos) << "the API key stays out";
}

/// A copy of the shipped content whose analytics settings are `settings` (null: no settings file).
void CopyContent(const std::filesystem::path& to, const std::string* settings) {
    // Works on a copy, so the cases can damage the settings without touching the content in the
    // source tree.
    std::filesystem::copy(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", to, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = to / "Resources" / "Analytics" / "Settings.json";
    // Removing the file first makes the null case work: without new settings, nothing is left in
    // its place.
    std::filesystem::remove(file);
    if (settings) WriteFile(file, *settings);
}

// The name becomes part of the test's name, so it has to be unique and made of characters
// GoogleTest accepts there. The settings are a std::string because one case contains a zero byte,
// at which a C string would end.
struct BrokenSettingsCase {
    const char* name;
    std::optional<std::string> settings;  // none: the file is missing
    const char* named;                    // what the message names besides the file
};

class BrokenSettingsTest : public ::testing::TestWithParam<BrokenSettingsCase> {};

TEST_P(BrokenSettingsTest, BrokenModuleSettingsStopTheProgramWithTwoAndNameTheFieldPrintably) {
    TempFolder scratch("-settings");
    // Points into the parameter, which lives as long as the test; null passes the missing-file
    // case on to CopyContent.
    const std::string* settings = GetParam().settings ? &*GetParam().settings : nullptr;
    CopyContent(scratch.Path() / "content", settings);
    const std::filesystem::path log = scratch.Path() / "run.log";
    // Expects exactly 2, so a crash, reported as -1, or another failure code does not pass as a
    // refusal of the settings.
    EXPECT_EQ(RunProgram(scratch.Path() / "data", scratch.Path() / "content", log), 2);
    const std::string output = ReadFile(log);
    EXPECT_NE(output.find("Analytics/Settings.json"), std::string::npos) << output;
    EXPECT_NE(output.find(GetParam().named), std::string::npos) << output;
    // Printable ASCII and newlines are allowed, so bytes quoted from a damaged file have to appear
    // escaped and cannot control the terminal that shows the log. Through unsigned char a high
    // byte is printed as 137, say, not as a negative number.
    for (unsigned char byte : output) EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << static_cast<int>(byte) << " in " << output;
    // The program has to stop before the outbox is created, not after the first events.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "data" / "analytics" / "amplitude.jsonl"));
}

// The third member is a piece of the message that belongs to that cause, so a case cannot pass by
// failing for another reason. BinaryJunk gives its length of 13 because of the zero byte inside:
// without it the text would end after 8 bytes. In EscapeInAMemberName the JSON escape becomes a
// real control character when parsed and has to be printed as \x1B.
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
                                         "desktopOutboxMaxBytes"},
                      // A delay beyond what a clock duration holds (it overflowed the conversion once).
                      BrokenSettingsCase{"EndlessAttributionDelay",
                                         R"({"desktopAttributionDelay": 1e20, "trackers": [{"type": "AnalyticsModuleTracker"}]})",
                                         "desktopAttributionDelay: must be at most"},
                      BrokenSettingsCase{"EndlessInstallWait",
                                         R"({"maxWaitForInstallParameters": 3e38, "trackers": [{"type": "AnalyticsModuleTracker"}]})",
                                         "maxWaitForInstallParameters: must be from"},
                      BrokenSettingsCase{"TokenNamedTwice",
                                         R"({"adjustEventTokens": {"A": "x", "A": "y"}, "trackers": [{"type": "AnalyticsModuleTracker"}]})",
                                         "adjustEventTokens.A: the member is written twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored conversion data that would add keys twice (and one equal to a user-data key), with the
// attribution received: every run still ends with 0 and records its session.
TEST(HeadlessRunTest, StoredConversionDataThatClashesNeverStopsARun) {
    ASSERT_TRUE(std::filesystem::exists(DUSTWAIN_BINARY)) << DUSTWAIN_BINARY;
    TempFolder data("-clash");
    {
        // The scope ends the test's use of the store before the program opens the same folder.
        Engine::PreferenceStore store = Engine::PreferenceStore::Open(data.Path());
        // The key "k" is there twice, and "session" is also the name of a user-data key. With
        // m_haveBeenReceived true the program takes this data as its attribution, so the clash
        // reaches the events it builds.
        store.SetString("Analytics_InstallParameters",
                        R"({"playerPrefsKey":"Analytics_InstallParameters","m_appsFlyerConversionData":)"
                        R"({"m_keys":["session","k","k"],"m_values":["x","1","2"],"exists":true},"m_haveBeenReceived":true})");
        // The program is another process and sees only what is in the file, so the test cannot go
        // on if the save failed.
        ASSERT_TRUE(store.Save());
    }
    const std::filesystem::path log = data.Path() / "run.log";
    const std::filesystem::path content = std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content";
    // The second run starts from what the first one stored, so data written back in a bad form
    // would show there.
    for (int run = 1; run <= 2; ++run) ASSERT_EQ(RunProgram(data.Path(), content, log), 0) << "run " << run << ": " << ReadFile(log);
    int completions = 0;
    for (const Engine::Json& line : ReadJsonLines(data.Path() / "analytics" / "amplitude.jsonl"))
        if (line.at("event_type") == "LAUNCH_SESSION_COMPLETED") ++completions;
    // One completion per run: an exit code of 0 alone would not show that the session was
    // recorded.
    EXPECT_EQ(completions, 2);
}

// Another process holds the data folder: the program runs, says why it has no analytics, and writes
// no outbox.
TEST(HeadlessRunTest, ASecondProcessOnTheDataFolderRunsWithoutAnalytics) {
    TempFolder data("-second");
    // The lock is taken in a child process because the message under test names the process id of
    // the holder, which has to differ from that of the program.
    ChildProcess holder([&](const ChildProcess::Report& report) {
        std::string problem;
        report(AnalyticsDataLock::Acquire(data.Path(), problem) ? "held" : "refused");
    });
    // Waits for the child's report before the program starts; otherwise the program could take the
    // lock first.
    ASSERT_EQ(holder.Reported(), "held");
    const std::filesystem::path log = data.Path() / "run.log";
    const int code = RunProgram(data.Path(), std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", log);
    const pid_t pid = holder.Pid();
    // The holder has to live until the program has ended, so it is killed after RunProgram. Its
    // process id is read before that, and the checks come last, when no child is left waiting.
    holder.Kill();
    // A folder in use is not an error for the program: it ends with 0, unlike the broken settings
    // above, which end it with 2.
    EXPECT_EQ(code, 0) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("another process (pid " + std::to_string(pid) + ") is using the data folder"), std::string::npos)
        << ReadFile(log);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "analytics" / "amplitude.jsonl"));
}

}  // namespace
}  // namespace AnalyticsTests
