// tools/upload-outbox against a local stand-in of the two services (FakeService.py, never the network):
// the outboxes of real headless runs go out in batches, each line once; what the services refuse is
// set aside with their answer; what may have been taken is never posted twice to the service that
// keeps no record of copies; a killed upload leaves no key behind; and over many runs against a
// misbehaving service every line is taken exactly once or set aside with its reason.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include "tests/packages_analytics/AnalyticsTestSupport.h"

extern char** environ;

namespace AnalyticsTests {
namespace {

using Json = Engine::Json;
using Clock = std::chrono::steady_clock;

/// Single-quotes a value for the shell.
std::string Quote(const std::string& text) {
    // Between single quotes the shell takes each character literally, so only the quote itself
    // needs care: it closes the string, adds an escaped quote and opens the string again. The text
    // it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// The fields of an application/x-www-form-urlencoded body.
std::map<std::string, std::string> FormFields(const std::string& body) {
    // A plus sign becomes a space and a percent sign with two hexadecimal digits becomes the byte
    // they spell, so "a%20b+c" gives "a b c". A percent sign with fewer than two characters after
    // it is kept as it stands.
    const auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    // Clipping find's npos to the body size lets the last pair end at the end of the text. For
    // "a=1&b=2", 7 characters long, the pairs start at 0 and 4, then start becomes 8 and the loop
    // ends. An empty body makes one pass and adds no field.
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // The pair is split before it is decoded, so an encoded equals sign or ampersand inside a
        // value can't be taken for a separator. A repeated name keeps its last value, and a pair
        // without an equals sign is dropped.
        if (equals != std::string::npos) fields[decode(pair.substr(0, equals))] = decode(pair.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

/// The keys an upload gets from its environment.
struct Keys {
    std::string amplitude;
    std::string adjust;
};
const Keys kBothKeys{"amp-key", "s2s-token"};
const Keys kAmplitudeOnly{"amp-key", ""};
const Keys kAdjustOnly{"", "s2s-token"};

/// Lines written by hand, each with its own insert_id.
Json AmplitudeLine(int n, const std::string& type = "") {
    return Json{{"event_type", type.empty() ? "EVENT_" + std::to_string(n) : type},
                {"device_id", "device-0001"},
                {"time", 1700000000000LL + n},
                {"insert_id", "amp-" + std::to_string(n)}};
}
/// An attribution event line of `device`; created_at_unix is unique per `n`, so the service's records
/// name the line.
Json AdjustEventLine(int n, const std::string& device = "device-a", const std::string& token = "tok001") {
    return Json{{"s2s", 1},           {"app_token", "app123"},   {"environment", "sandbox"},
                {"web_uuid", device}, {"created_at_unix", 1700000000 + n}, {"insert_id", "adj-" + std::to_string(n)},
                {"event_token", token}, {"callback_params", "{}"}};
}
Json AdRevenueLine(int n, const std::string& device = "device-a") {
    return Json{{"s2s", 1},        {"app_token", "app123"}, {"environment", "sandbox"}, {"web_uuid", device},
                {"created_at_unix", 1700000000 + n}, {"insert_id", "adj-" + std::to_string(n)}, {"source", "publisher"},
                {"revenue", 0.25}, {"currency", "USD"}, {"ad_impressions_count", 1}, {"ad_revenue_network", "net"},
                {"ad_revenue_unit", "banner"}, {"ad_revenue_placement", "menu"}};
}

class UploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(ServerFolder());
        std::filesystem::create_directories(Data() / "analytics");
        std::filesystem::copy(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", Content(), std::filesystem::copy_options::recursive);
        const std::string script = std::string(DUSTWAIN_SOURCE_DIR) + "/tests/packages_analytics/FakeService.py";
        m_server = ::fork();
        if (m_server == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that is stopped
            ::execlp("python3", "python3", script.c_str(), ServerFolder().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(ServerFolder() / "port") && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_port = ReadFile(ServerFolder() / "port");
        ASSERT_FALSE(m_port.empty()) << "the fake service did not start";
    }
    void TearDown() override {
        if (m_upload > 0) {
            ::kill(m_upload, SIGKILL);
            ::waitpid(m_upload, nullptr, 0);
        }
        if (m_server > 0) {
            ::kill(m_server, SIGKILL);
            ::waitpid(m_server, nullptr, 0);
        }
    }

    std::filesystem::path ServerFolder() const { return m_root.Path() / "server"; }
    std::filesystem::path Data() const { return m_root.Path() / "data"; }
    std::filesystem::path Content() const { return m_root.Path() / "content"; }
    std::filesystem::path Outbox(const char* name) const { return Data() / "analytics" / name; }
    std::filesystem::path Rejects(const char* name) const { return Data() / "analytics" / (std::string(name) + ".rejects"); }

    /// One headless run of the game on the test's data folder.
    void PlayOnce() {
        const std::string command = Quote(DUSTWAIN_BINARY) + " --headless --frames 60 --data-dir " + Quote(Data().string()) +
                                    " --content-dir " + Quote(Content().string()) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    /// Plays headless runs until the outboxes hold what `ready` asks for. The attribution arrives from
    /// the desktop client's own thread, which a short run on a busy machine can end before: so the
    /// test waits for the lines, not for a number of frames (each run gives the thread another go).
    void PlayUntil(const std::function<bool()>& ready, const char* what) {
        const auto until = Clock::now() + std::chrono::minutes(3);
        do {
            PlayOnce();
        } while (!ready() && Clock::now() < until);
        ASSERT_TRUE(ready()) << "the outboxes never held " << what;
    }
    void SetAnalyticsSetting(const char* name, const Json& value) {
        const std::filesystem::path file = Content() / "Resources" / "Analytics" / "Settings.json";
        Json settings = Json::parse(ReadFile(file));
        settings[name] = value;
        WriteFile(file, settings.dump(2));
    }

    /// Starts the uploader with `keys` in its environment only (never on a command line), its output
    /// to upload.log; returns its pid.
    pid_t StartUpload(const std::vector<std::string>& arguments, const Keys& keys) {
        const std::string base = "http://127.0.0.1:" + m_port;
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("AMPLITUDE_", 0) != 0 && text.rfind("ADJUST_", 0) != 0) environment.push_back(text);
        }
        environment.push_back("AMPLITUDE_API_KEY=" + keys.amplitude);
        environment.push_back("ADJUST_AUTH_TOKEN=" + keys.adjust);
        environment.push_back("AMPLITUDE_UPLOAD_URL=" + base + "/2/httpapi");
        environment.push_back("ADJUST_S2S_URL=" + base);
        std::vector<std::string> argv{"python3", std::string(DUSTWAIN_SOURCE_DIR) + "/tools/upload-outbox", "--data-dir", Data().string(),
                                      "--backoff", "0"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argvPointers, environmentPointers;
        for (std::string& text : argv) argvPointers.push_back(text.data());
        argvPointers.push_back(nullptr);
        for (std::string& text : environment) environmentPointers.push_back(text.data());
        environmentPointers.push_back(nullptr);

        const std::string log = (m_root.Path() / "upload.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, "python3", &actions, nullptr, argvPointers.data(), environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }
    /// Runs the uploader to its end; its exit code (its output in m_output, all of it in m_outputs).
    int Upload(const std::vector<std::string>& arguments = {"--batch", "2"}, const Keys& keys = kBothKeys) {
        const pid_t pid = StartUpload(arguments, keys);
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        m_output = ReadFile(m_root.Path() / "upload.log");
        m_outputs += m_output;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Sets how the fake service behaves (see FakeService.py).
    void Behave(const Json& behaviour) { WriteFile(ServerFolder() / "behaviour.json", behaviour.dump()); }
    std::vector<Json> Requests() const { return ReadJsonLines(ServerFolder() / "requests.jsonl"); }
    std::vector<Json> Taken() const { return ReadJsonLines(ServerFolder() / "taken.jsonl"); }

    /// The events Amplitude took, in the order it took them (copies it dropped left out).
    std::vector<Json> AcceptedAmplitudeEvents() const {
        std::vector<Json> events;
        for (const Json& taken : Taken())
            if (taken["service"] == "amplitude" && !taken["copy"].get<bool>()) events.push_back(taken["event"]);
        return events;
    }
    /// How often the attribution service took each line (by its created_at_unix), sessions left out.
    std::map<std::string, int> AdjustTakenCounts() const {
        std::map<std::string, int> counts;
        for (const Json& taken : Taken())
            if (taken["service"] == "adjust" && taken["path"] != "/session") ++counts[taken["fields"]["created_at_unix"].get<std::string>()];
        return counts;
    }
    /// The rejects entries of an outbox, by line id.
    std::map<std::string, Json> RejectsById(const char* name) const {
        std::map<std::string, Json> entries;
        for (Json& entry : ReadJsonLines(Rejects(name))) {
            const std::string id = entry["id"].get<std::string>();
            entries[id] = std::move(entry);
        }
        return entries;
    }
    /// The lines of an outbox and its older file, older first.
    std::vector<Json> OutboxLines(const char* name) const {
        std::vector<Json> lines = ReadJsonLines(Data() / "analytics" / (std::string(name) + ".1"));
        for (Json& line : ReadJsonLines(Outbox(name))) lines.push_back(std::move(line));
        return lines;
    }
    void AppendLines(const char* name, const std::vector<Json>& lines) {
        std::string text = ReadFile(Outbox(name));
        for (const Json& line : lines) text += line.dump() + "\n";
        WriteFile(Outbox(name), text);
    }

    TempFolder m_root{"-upload"};
    pid_t m_server = -1;
    pid_t m_upload = -1;
    std::string m_port;
    std::string m_output;
    std::string m_outputs;
};

TEST_F(UploaderTest, EveryLineGoesOutOnceInBatchesAndAFailedBatchIsTriedAgain) {
    PlayUntil([&] { return OutboxLines("amplitude.jsonl").size() >= 3 && !OutboxLines("adjust.jsonl").empty(); },
              "three events and an attribution line");
    ASSERT_EQ(Upload(), 0) << m_output;
    const std::vector<Json> firstRequests = Requests();
    ASSERT_FALSE(firstRequests.empty());
    std::size_t amplitudeRequests = 0, adjustEvents = 0, sessions = 0;
    for (const Json& request : firstRequests) {
        EXPECT_EQ(request["method"], "POST");
        if (request["path"] == "/2/httpapi") {
            ++amplitudeRequests;
            const Json body = Json::parse(request["body"].get<std::string>());
            EXPECT_EQ(body["api_key"], "amp-key");
            EXPECT_LE(body["events"].size(), 2u);
            EXPECT_EQ(request["content_type"], "application/json");
            continue;
        }
        EXPECT_EQ(request["authorization"], "Bearer s2s-token");
        const auto fields = FormFields(request["body"].get<std::string>());
        EXPECT_EQ(fields.at("s2s"), "1");
        EXPECT_TRUE(fields.count("web_uuid") || fields.count("gps_adid")) << request["body"];
        EXPECT_FALSE(fields.count("insert_id")) << "the outbox's own id is not posted: " << request["body"];
        if (request["path"] == "/session") {
            EXPECT_EQ(adjustEvents, 0u) << "the device's session goes first";
            ++sessions;
            continue;
        }
        ++adjustEvents;
        EXPECT_EQ(request["path"], "/event");
        EXPECT_EQ(fields.at("event_token"), "dw0ipr");
        EXPECT_EQ(fields.at("callback_params"), "{}");
    }
    EXPECT_EQ(AcceptedAmplitudeEvents(), OutboxLines("amplitude.jsonl")) << "every line, as it stands, in order";
    EXPECT_GE(amplitudeRequests, 2u) << "batches of two";
    EXPECT_EQ(sessions, 1u);
    EXPECT_EQ(adjustEvents, OutboxLines("adjust.jsonl").size());

    // Nothing new: nothing is sent again.
    ASSERT_EQ(Upload(), 0) << m_output;
    EXPECT_EQ(Requests().size(), firstRequests.size());
    EXPECT_NE(m_output.find("nothing new to send"), std::string::npos) << m_output;

    // New lines while the service fails: kept, and sent on the next try.
    const std::size_t before = OutboxLines("amplitude.jsonl").size();
    PlayUntil([&] { return OutboxLines("amplitude.jsonl").size() > before; }, "new events");
    Behave({{"chaos", {{"seed", 1}, {"weights", {{"500", 1}}}}}});
    EXPECT_EQ(Upload({"--batch", "2", "--retries", "1"}), 1) << m_output;
    EXPECT_NE(m_output.find("kept for the next try"), std::string::npos) << m_output;
    EXPECT_GT(Requests().size(), firstRequests.size());
    Behave(Json::object());
    ASSERT_EQ(Upload(), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents(), OutboxLines("amplitude.jsonl"));
    std::set<std::string> ids;
    for (const Json& event : AcceptedAmplitudeEvents()) EXPECT_TRUE(ids.insert(event["insert_id"].get<std::string>()).second) << event.dump();
    EXPECT_FALSE(std::filesystem::exists(Rejects("amplitude.jsonl")));
}

TEST_F(UploaderTest, ARotatedOutboxIsFinishedBeforeTheNewOneAndNothingIsSentTwice) {
    SetAnalyticsSetting("desktopOutboxMaxBytes", 4000);  // two or three events per file
    PlayUntil([&] { return std::filesystem::exists(Data() / "analytics" / "amplitude.jsonl.1"); }, "a rotated file");
    ASSERT_EQ(Upload(), 0) << m_output;
    std::vector<Json> expected = OutboxLines("amplitude.jsonl");
    EXPECT_EQ(AcceptedAmplitudeEvents(), expected);

    // A run that rotates once more: the rest of the file it moved to ".1" goes first.
    std::set<std::string> sent;
    for (const Json& event : expected) sent.insert(event["insert_id"].get<std::string>());
    std::vector<Json> newLines;
    const auto findNewLines = [&] {
        newLines.clear();
        for (const Json& line : OutboxLines("amplitude.jsonl"))
            if (!sent.count(line["insert_id"].get<std::string>())) newLines.push_back(line);
        return !newLines.empty();
    };
    PlayUntil(findNewLines, "new events");
    ASSERT_EQ(Upload(), 0) << m_output;
    expected.insert(expected.end(), newLines.begin(), newLines.end());
    EXPECT_EQ(AcceptedAmplitudeEvents(), expected);
}

// Two rotations between uploads: the file the last upload stopped in is gone and the new one may even
// have its inode. What was sent is known by the lines' ids, so every new line goes out.
TEST_F(UploaderTest, TwoRotationsBetweenUploadsLoseNoLine) {
    const std::filesystem::path current = Outbox("amplitude.jsonl"), rotated = Data() / "analytics" / "amplitude.jsonl.1";
    AppendLines("amplitude.jsonl", {AmplitudeLine(1), AmplitudeLine(2)});
    ASSERT_EQ(Upload({"--batch", "10"}, kAmplitudeOnly), 0) << m_output;
    int next = 3;
    for (int rotation = 0; rotation < 2; ++rotation) {
        std::filesystem::rename(current, rotated);
        std::vector<Json> lines;
        for (int i = 0; i < 6; ++i) lines.push_back(AmplitudeLine(next++));
        AppendLines("amplitude.jsonl", lines);
    }
    ASSERT_EQ(Upload({"--batch", "10"}, kAmplitudeOnly), 0) << m_output;
    std::vector<Json> expected{AmplitudeLine(1), AmplitudeLine(2)};
    for (int n = 3; n < next; ++n) expected.push_back(AmplitudeLine(n));
    EXPECT_EQ(AcceptedAmplitudeEvents(), expected);

    // The same again with the older uploader's state (an inode and an offset) left behind: it is
    // read once, the lines before that point count as sent, and everything after goes out.
    std::filesystem::remove(Outbox("amplitude.jsonl.sent"));
    std::filesystem::remove(rotated);
    WriteFile(current, "");
    AppendLines("amplitude.jsonl", {AmplitudeLine(100), AmplitudeLine(101)});
    struct stat info{};
    ASSERT_EQ(::stat(current.c_str(), &info), 0);
    const std::size_t offset = ReadFile(current).size();
    WriteFile(Outbox("amplitude.jsonl.sent"), Json{{"inode", info.st_ino}, {"offset", offset}}.dump());
    AppendLines("amplitude.jsonl", {AmplitudeLine(102)});
    ASSERT_EQ(Upload({"--batch", "10"}, kAmplitudeOnly), 0) << m_output;
    expected.push_back(AmplitudeLine(102));
    EXPECT_EQ(AcceptedAmplitudeEvents(), expected);
}

TEST_F(UploaderTest, TornLinesAreSetAsideAndReported) {
    const Json first{{"event_type", "A"}, {"device_id", "device-0001"}, {"insert_id", "1"}};
    const Json second{{"event_type", "B"}, {"device_id", "device-0001"}, {"insert_id", "2"}};
    WriteFile(Outbox("amplitude.jsonl"),
              first.dump() + "\n{\"event_type\":\"TOR\n" + second.dump() + "\n{\"event_type\":\"STILL_BEING_WRITTEN\",\"device_id\":\"d-0001");
    ASSERT_EQ(Upload({"--batch", "10"}, kAmplitudeOnly), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents(), (std::vector<Json>{first, second}));
    EXPECT_NE(m_output.find("skipped 1 lines"), std::string::npos) << m_output;
    const std::vector<Json> rejects = ReadJsonLines(Rejects("amplitude.jsonl"));
    ASSERT_EQ(rejects.size(), 1u);
    EXPECT_EQ(rejects[0]["text"], "{\"event_type\":\"TOR");
    EXPECT_NE(rejects[0]["reason"].get<std::string>().find("torn"), std::string::npos);
    // The line still being written is read once it is whole (it has no id: its text names it).
    WriteFile(Outbox("amplitude.jsonl"), ReadFile(Outbox("amplitude.jsonl")) + "\"}\n");
    ASSERT_EQ(Upload({"--batch", "10"}, kAmplitudeOnly), 0) << m_output;
    ASSERT_EQ(AcceptedAmplitudeEvents().size(), 3u);
    EXPECT_EQ(AcceptedAmplitudeEvents().back(), (Json{{"event_type", "STILL_BEING_WRITTEN"}, {"device_id", "d-0001"}}));
    ASSERT_EQ(Upload({"--batch", "10"}, kAmplitudeOnly), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents().size(), 3u);
    EXPECT_EQ(ReadJsonLines(Rejects("amplitude.jsonl")).size(), 1u) << "set aside once";
}

TEST_F(UploaderTest, WithoutKeysOrOutboxesNothingIsSent) {
    AppendLines("amplitude.jsonl", {AmplitudeLine(1)});
    AppendLines("adjust.jsonl", {AdjustEventLine(1)});
    EXPECT_EQ(Upload({}, Keys{}), 2) << m_output;
    EXPECT_NE(m_output.find("AMPLITUDE_API_KEY"), std::string::npos) << m_output;
    // Only the service with a key is sent to.
    ASSERT_EQ(Upload({}, kAdjustOnly), 0) << m_output;
    for (const Json& request : Requests()) EXPECT_NE(request["path"], "/2/httpapi");
    EXPECT_EQ(Upload({"--batch", "2000"}), 2) << m_output;
    EXPECT_EQ(Upload({"--timeout", "soon"}), 2) << m_output;
    std::filesystem::remove_all(Data());
    EXPECT_EQ(Upload(), 2) << m_output;
}

// What the tool reads and writes in the folder is never reached through a symbolic link: a planted
// link names its file, nothing is posted from it and nothing is written through it.
TEST_F(UploaderTest, SymbolicLinksInTheFolderAreNotFollowed) {
    for (const char* planted : {"amplitude.jsonl", "amplitude.jsonl.sent", "amplitude.jsonl.rejects", "upload.lock"}) {
        SCOPED_TRACE(planted);
        std::filesystem::remove_all(Data() / "analytics");
        std::filesystem::create_directories(Data() / "analytics");
        const std::filesystem::path victim = m_root.Path() / "victim.jsonl";
        const std::string victimText = AmplitudeLine(1, "NOT_MINE").dump() + "\n{\"private\n";
        WriteFile(victim, victimText);
        if (std::string(planted) != "amplitude.jsonl") AppendLines("amplitude.jsonl", {AmplitudeLine(2), AmplitudeLine(3, "BAD_EVENT")});
        std::filesystem::create_symlink(victim, Data() / "analytics" / planted);
        EXPECT_NE(Upload({"--batch", "1"}, kAmplitudeOnly), 0) << m_output;
        EXPECT_NE(m_output.find(std::string(planted) + "' is a symbolic link"), std::string::npos) << m_output;
        EXPECT_EQ(ReadFile(victim), victimText) << "written through the link";
        for (const Json& event : AcceptedAmplitudeEvents()) EXPECT_NE(event["event_type"], "NOT_MINE");
    }
}

// A permanent refusal sets the refused line aside with the service's answer; everything behind it
// still goes out, and nothing set aside is posted again.
TEST_F(UploaderTest, RefusedLinesAreSetAsideWithTheAnswerAndTheRestGoesOn) {
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "the answer names the bad events" : "the answer names none");
        std::filesystem::remove_all(Data() / "analytics");
        std::filesystem::remove(ServerFolder() / "taken.jsonl");
        Behave({{"name_bad_events", named}});
        const int base = named ? 0 : 100;  // new ids: the service still holds the first round's
        std::vector<Json> amplitude, good;
        for (int n = base + 1; n <= base + 23; ++n) {
            const bool bad = n == base + 2 || n == base + 11;
            amplitude.push_back(AmplitudeLine(n, bad ? "BAD_EVENT" : ""));
            if (!bad) good.push_back(amplitude.back());
        }
        AppendLines("amplitude.jsonl", amplitude);
        AppendLines("adjust.jsonl", {AdjustEventLine(base + 1), AdjustEventLine(base + 2, "device-a", "bad000"), AdjustEventLine(base + 3),
                                     AdRevenueLine(base + 4)});
        const auto at = [&](int n) { return std::to_string(1700000000 + base + n); };
        for (int run = 0; run < 3; ++run) ASSERT_EQ(Upload({"--batch", "5"}), 0) << m_output;

        std::vector<Json> accepted = AcceptedAmplitudeEvents();
        std::sort(accepted.begin(), accepted.end(), [](const Json& a, const Json& b) { return a["time"] < b["time"]; });
        EXPECT_EQ(accepted, good);
        const auto amplitudeRejects = RejectsById("amplitude.jsonl");
        ASSERT_EQ(amplitudeRejects.size(), 2u);
        for (const std::string& id : {"amp-" + std::to_string(base + 2), "amp-" + std::to_string(base + 11)}) {
            ASSERT_TRUE(amplitudeRejects.count(id)) << id;
            EXPECT_EQ(amplitudeRejects.at(id)["status"], 400);
            EXPECT_NE(amplitudeRejects.at(id)["answer"].get<std::string>().find("Request missing required field"), std::string::npos);
            EXPECT_EQ(amplitudeRejects.at(id)["line"]["event_type"], "BAD_EVENT");
        }
        EXPECT_EQ(AdjustTakenCounts(), (std::map<std::string, int>{{at(1), 1}, {at(3), 1}, {at(4), 1}}));
        const auto adjustRejects = RejectsById("adjust.jsonl");
        ASSERT_EQ(adjustRejects.size(), 1u);
        EXPECT_EQ(adjustRejects.begin()->first, "adj-" + std::to_string(base + 2));
        EXPECT_EQ(adjustRejects.begin()->second["status"], 400);
        EXPECT_NE(adjustRejects.begin()->second["answer"].get<std::string>().find("Event token invalid"), std::string::npos);
        EXPECT_NE(m_outputs.find("set aside in adjust.jsonl.rejects"), std::string::npos) << m_outputs;

        // Deleting the entries has the lines tried once more (and, still refused, set aside again).
        const std::size_t requests = Requests().size();
        std::filesystem::remove(Rejects("amplitude.jsonl"));
        ASSERT_EQ(Upload({"--batch", "5"}, kAmplitudeOnly), 0) << m_output;
        const std::vector<Json> all = Requests();
        ASSERT_GT(all.size(), requests);
        for (std::size_t i = requests; i < all.size(); ++i) {
            const Json body = Json::parse(all[i]["body"].get<std::string>());
            for (const Json& event : body["events"]) EXPECT_EQ(event["event_type"], "BAD_EVENT") << "nothing else goes out again";
        }
        EXPECT_EQ(RejectsById("amplitude.jsonl").size(), 2u);
    }
}

// 429, 5xx and a connection cut before the request went out are tried again (after a pause) in the
// same run; a slow answer is waited for; a 200 whose body is not the documented success is never
// counted as sent.
TEST_F(UploaderTest, PassingFailuresAreTriedAgainAndOnlyTheDocumentedSuccessCounts) {
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // the first answers, then "ok"
        std::vector<std::string> options;
        int exitCode;
        bool adjustTaken;  // after this run
    };
    const Case cases[] = {
        {"429 then 500", {"429", "500"}, {"--retries", "2"}, 0, true},
        {"slow", {"slow"}, {"--timeout", "30"}, 0, true},
        {"500 past the retries", {"500", "500"}, {"--retries", "1"}, 1, false},
        {"200 with an error", {"error-200"}, {"--retries", "0"}, 1, false},
    };
    int base = 0;  // new ids for each case: the service keeps the ones it has
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base += 10;
        std::filesystem::remove_all(Data() / "analytics");
        std::filesystem::remove(ServerFolder() / "taken.jsonl");
        AppendLines("amplitude.jsonl", {AmplitudeLine(base + 1), AmplitudeLine(base + 2)});
        Behave({{"queue", c.answers}, {"slow_seconds", 0.3}});
        std::vector<std::string> options{"--batch", "5"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(Upload(options, kAmplitudeOnly), c.exitCode) << m_output;
        EXPECT_EQ(AcceptedAmplitudeEvents().size(), c.exitCode == 0 ? 2u : 0u) << m_output;
        if (c.exitCode != 0) {
            EXPECT_NE(m_output.find("kept for the next try"), std::string::npos) << m_output;
            Behave(Json::object());
            EXPECT_EQ(Upload(options, kAmplitudeOnly), 0) << m_output;
            EXPECT_EQ(AcceptedAmplitudeEvents().size(), 2u) << "not marked sent before: " << m_output;
        }
        EXPECT_FALSE(std::filesystem::exists(Rejects("amplitude.jsonl")));

        // The same answers to an attribution line (its device's session is the first request).
        std::filesystem::remove(ServerFolder() / "taken.jsonl");
        AppendLines("adjust.jsonl", {AdjustEventLine(base + 1)});
        std::vector<std::string> answers{"ok"};
        answers.insert(answers.end(), c.answers.begin(), c.answers.end());
        Behave({{"queue", answers}, {"slow_seconds", 0.3}});
        const int code = Upload(options, kAdjustOnly);
        if (std::string(c.name) == "200 with an error") {
            // The service said it did not take it: a refusal, set aside with its answer.
            EXPECT_EQ(code, 0) << m_output;
            EXPECT_TRUE(AdjustTakenCounts().empty());
            ASSERT_EQ(RejectsById("adjust.jsonl").size(), 1u);
            EXPECT_EQ(RejectsById("adjust.jsonl").at("adj-" + std::to_string(base + 1))["status"], 200);
            continue;
        }
        EXPECT_EQ(code, c.exitCode) << m_output;
        EXPECT_EQ(AdjustTakenCounts().size(), c.adjustTaken ? 1u : 0u);
        Behave(Json::object());
        EXPECT_EQ(Upload(options, kAdjustOnly), 0) << m_output;
        EXPECT_EQ(AdjustTakenCounts(), (std::map<std::string, int>{{std::to_string(1700000001 + base), 1}}));
        EXPECT_FALSE(std::filesystem::exists(Rejects("adjust.jsonl")));
    }
}

// An answer that says the address is wrong (a redirect; Amplitude's 404) or the key is refused stops
// that service for the run: nothing is set aside, and everything goes out once it is mended.
TEST_F(UploaderTest, AWrongAddressOrKeySetsNothingAside) {
    struct Case {
        const char* answer;
        const Keys& keys;
        const char* said;
    };
    const Case cases[] = {{"301", kAmplitudeOnly, "check AMPLITUDE_UPLOAD_URL"},
                          {"404", kAmplitudeOnly, "check AMPLITUDE_UPLOAD_URL"},
                          {"301", kAdjustOnly, "check ADJUST_S2S_URL"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + c.said);
        ++n;
        AppendLines("amplitude.jsonl", {AmplitudeLine(n)});
        AppendLines("adjust.jsonl", {AdjustEventLine(n)});
        Behave({{"queue", {c.answer}}});
        EXPECT_EQ(Upload({}, c.keys), 1) << m_output;
        EXPECT_NE(m_output.find(c.said), std::string::npos) << m_output;
        Behave(Json::object());
        EXPECT_EQ(Upload({}, c.keys), 0) << m_output;
        EXPECT_FALSE(std::filesystem::exists(Rejects("amplitude.jsonl")));
        EXPECT_FALSE(std::filesystem::exists(Rejects("adjust.jsonl")));
    }
    EXPECT_EQ(AcceptedAmplitudeEvents().size(), 2u);
    EXPECT_EQ(AdjustTakenCounts().size(), 3u);
    Behave({{"adjust_token", "another-token"}});
    AppendLines("adjust.jsonl", {AdjustEventLine(10)});
    EXPECT_EQ(Upload({}, kAdjustOnly), 1) << m_output;
    EXPECT_NE(m_output.find("refused the token"), std::string::npos) << m_output;
    EXPECT_FALSE(std::filesystem::exists(Rejects("adjust.jsonl")));
}

// A last, partly filled batch that fails is kept and is all the next run sends.
TEST_F(UploaderTest, ALastPartlyFilledBatchThatFailsIsKeptForTheNextTry) {
    std::vector<Json> lines;
    for (int n = 1; n <= 5; ++n) lines.push_back(AmplitudeLine(n));
    AppendLines("amplitude.jsonl", lines);
    Behave({{"queue", {"ok", "ok", "500"}}});
    EXPECT_EQ(Upload({"--batch", "2", "--retries", "0"}, kAmplitudeOnly), 1) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents(), std::vector<Json>(lines.begin(), lines.begin() + 4));
    const std::size_t requests = Requests().size();
    ASSERT_EQ(Upload({"--batch", "2", "--retries", "0"}, kAmplitudeOnly), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents(), lines);
    ASSERT_EQ(Requests().size(), requests + 1);
    EXPECT_EQ(Json::parse(Requests().back()["body"].get<std::string>())["events"], Json::array({lines[4]}));
}

// Amplitude refuses 2,000 events or 1 MB or more in one upload: batches stay under both, a 413 splits
// a batch into halves, and a line too large for any upload is set aside.
TEST_F(UploaderTest, BatchesStayUnderTheServiceLimitsAndA413SplitsThem) {
    std::vector<Json> lines;
    for (int n = 0; n < 2600; ++n) lines.push_back(AmplitudeLine(n));
    for (int n = 2600; n < 2900; ++n) {
        lines.push_back(AmplitudeLine(n));
        lines.back()["event_properties"] = {{"padding", std::string(6000, 'x')}};
    }
    Json huge = AmplitudeLine(2900);
    huge["event_properties"] = {{"padding", std::string(1000000, 'y')}};
    lines.push_back(huge);
    AppendLines("amplitude.jsonl", lines);
    ASSERT_EQ(Upload({"--batch", "1999"}, kAmplitudeOnly), 0) << m_output;
    for (const Json& request : Requests()) {
        EXPECT_NE(request["status"], 413);
        EXPECT_LT(request["body"].get<std::string>().size(), 1000000u);
        EXPECT_LT(Json::parse(request["body"].get<std::string>())["events"].size(), 2000u);
    }
    lines.pop_back();
    EXPECT_EQ(AcceptedAmplitudeEvents(), lines);
    ASSERT_EQ(RejectsById("amplitude.jsonl").size(), 1u);
    EXPECT_NE(RejectsById("amplitude.jsonl").at("amp-2900")["reason"].get<std::string>().find("larger than"), std::string::npos);

    // A service that takes fewer at once answers 413: the batches are halved until they pass.
    std::vector<Json> more;
    for (int n = 3000; n < 3011; ++n) more.push_back(AmplitudeLine(n));
    AppendLines("amplitude.jsonl", more);
    Behave({{"max_events", 3}});
    ASSERT_EQ(Upload({"--batch", "11"}, kAmplitudeOnly), 0) << m_output;
    lines.insert(lines.end(), more.begin(), more.end());
    EXPECT_EQ(AcceptedAmplitudeEvents(), lines);
    EXPECT_EQ(RejectsById("amplitude.jsonl").size(), 1u);
}

// The attribution service needs the device's session before its events (404 "device not found"
// otherwise), takes ad revenue from the publisher with its impression count, and keeps no record of
// copies: a line whose post may have been taken is set aside, never posted again.
TEST_F(UploaderTest, AttributionLinesFollowTheirDevicesSessionAndAreNeverPostedTwice) {
    Json oldAdRevenue = AdRevenueLine(5, "device-b");
    oldAdRevenue["source"] = "ironsource_sdk";  // written by an older build
    oldAdRevenue.erase("ad_impressions_count");
    AppendLines("adjust.jsonl", {AdjustEventLine(1, "device-a"), AdjustEventLine(2, "device-b"), AdRevenueLine(3, "device-a"),
                                 AdjustEventLine(4, "device-a"), oldAdRevenue});
    ASSERT_EQ(Upload({}, kAdjustOnly), 0) << m_output;
    std::set<std::string> devicesWithSession;
    for (const Json& request : Requests()) {
        const auto fields = FormFields(request["body"].get<std::string>());
        EXPECT_EQ(request["status"], 200) << request.dump();
        if (request["path"] == "/session") {
            EXPECT_EQ(fields.at("app_token"), "app123");
            EXPECT_EQ(fields.at("environment"), "sandbox");
            EXPECT_TRUE(devicesWithSession.insert(fields.at("web_uuid")).second) << "one session per device";
            continue;
        }
        EXPECT_TRUE(devicesWithSession.count(fields.at("web_uuid"))) << "an event before its device's session: " << request.dump();
        if (request["path"] == "/ad_revenue") {
            EXPECT_EQ(fields.at("source"), "publisher");
            EXPECT_EQ(fields.at("ad_impressions_count"), "1");
        }
    }
    EXPECT_EQ(devicesWithSession.size(), 2u);
    EXPECT_EQ(AdjustTakenCounts().size(), 5u);

    // The service forgot a device: its 404 brings the session again, then the line goes out.
    AppendLines("adjust.jsonl", {AdjustEventLine(6, "device-a")});
    Behave({{"queue", {"404"}}});
    ASSERT_EQ(Upload({}, kAdjustOnly), 0) << m_output;
    EXPECT_EQ(Requests()[Requests().size() - 2]["path"], "/session");
    EXPECT_EQ(AdjustTakenCounts()["1700000006"], 1);

    // An answer cut off, or never coming, after the service took the line: set aside with the reason,
    // and the later runs never post it again.
    for (const char* answer : {"cut-after", "hang"}) {
        SCOPED_TRACE(answer);
        const int n = std::string(answer) == "hang" ? 8 : 7;
        AppendLines("adjust.jsonl", {AdjustEventLine(n, "device-a")});
        Behave({{"queue", {answer}}, {"hang_seconds", 30}});
        ASSERT_EQ(Upload({"--timeout", "1"}, kAdjustOnly), 0) << m_output;
        const auto rejects = RejectsById("adjust.jsonl");
        const std::string id = "adj-" + std::to_string(n);
        ASSERT_TRUE(rejects.count(id)) << m_output;
        EXPECT_NE(rejects.at(id)["reason"].get<std::string>().find("may have it"), std::string::npos) << rejects.at(id).dump();
        Behave(Json::object());
        ASSERT_EQ(Upload({}, kAdjustOnly), 0) << m_output;
        EXPECT_EQ(AdjustTakenCounts()[std::to_string(1700000000 + n)], 1);
    }
    std::map<std::string, int> expected;
    for (int n = 1; n <= 8; ++n) expected[std::to_string(1700000000 + n)] = 1;
    EXPECT_EQ(AdjustTakenCounts(), expected);
}

/// Whether `text` holds one of the keys.
bool HoldsKey(const std::string& text, const Keys& keys) {
    return text.find(keys.amplitude) != std::string::npos || text.find(keys.adjust) != std::string::npos;
}

/// The command line of every process this test can read, one per line.
std::string AllCommandLines() {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string line = ReadFile(entry.path() / "cmdline");
        std::replace(line.begin(), line.end(), '\0', ' ');
        all += line + "\n";
    }
    return all;
}

/// Every file under `folder`, with its contents.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = ReadFile(entry.path());
    return files;
}

// The tool killed in mid-post leaves no key in the data folder, and no key is on a command line or in
// its output, even when the service echoes the key in its answer. After the kill, the Amplitude
// batch goes out again (the service drops copies) and the attribution line that was being posted is
// set aside (it may have been taken).
TEST_F(UploaderTest, AKilledUploadLeavesNoKeyAnywhere) {
    const Keys keys{"amp-7f3c9e21-key", "s2s-5d1e44b0-token"};
    Behave({{"amplitude_key", keys.amplitude}, {"adjust_token", keys.adjust}, {"queue", {"hang"}}, {"hang_seconds", 120}});
    std::vector<Json> amplitude;
    for (int n = 1; n <= 4; ++n) amplitude.push_back(AmplitudeLine(n));
    AppendLines("amplitude.jsonl", amplitude);
    AppendLines("adjust.jsonl", {AdjustEventLine(1), AdjustEventLine(2)});

    const auto killInMidPost = [&](const Keys& runKeys, const char* path) {
        const std::size_t hangsBefore = [&] {
            std::size_t count = 0;
            for (const Json& request : Requests()) count += request["behaviour"] == "hang";
            return count;
        }();
        m_upload = StartUpload({"--batch", "2", "--timeout", "300"}, runKeys);
        ASSERT_GT(m_upload, 0);
        // Wait for the service to hold the post, however busy the machine.
        const auto until = Clock::now() + std::chrono::minutes(2);
        std::size_t hangs = hangsBefore;
        while (hangs == hangsBefore && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::string text = ReadFile(ServerFolder() / "requests.jsonl");
            hangs = 0;
            for (std::size_t at = text.find("\"behaviour\": \"hang\""); at != std::string::npos; at = text.find("\"behaviour\": \"hang\"", at + 1))
                ++hangs;
        }
        ASSERT_GT(hangs, hangsBefore) << "the upload never posted";
        EXPECT_FALSE(std::filesystem::exists(Data() / "analytics" / ".upload-k3y9x1")) << "an older upload's leftover is removed";
        EXPECT_EQ(Requests().back()["path"], path);
        EXPECT_FALSE(HoldsKey(AllCommandLines(), keys)) << "a key on a command line while posting";
        for (const auto& [file, contents] : FilesUnder(Data())) EXPECT_FALSE(HoldsKey(contents, keys)) << file << " while posting";
        ::kill(m_upload, SIGKILL);
        ::waitpid(m_upload, nullptr, 0);
        m_upload = -1;
        for (const auto& [file, contents] : FilesUnder(Data())) EXPECT_FALSE(HoldsKey(contents, keys)) << file << " after the kill";
        EXPECT_FALSE(HoldsKey(ReadFile(m_root.Path() / "upload.log"), keys));
    };
    // The older, curl-based uploader left its request bodies (with the key) when it was killed.
    WriteFile(Data() / "analytics" / ".upload-k3y9x1", R"({"api_key":")" + keys.amplitude + R"(","events":[]})");
    killInMidPost(Keys{keys.amplitude, ""}, "/2/httpapi");
    Behave({{"amplitude_key", keys.amplitude}, {"adjust_token", keys.adjust}, {"queue", {"ok", "hang"}}, {"hang_seconds", 120}});
    killInMidPost(Keys{"", keys.adjust}, "/event");

    // A wrong key that the service echoes in its answer: left for the next run, and never shown.
    Behave({{"amplitude_key", keys.amplitude}, {"adjust_token", keys.adjust}});
    const Keys wrong{"amp-wrong-0c1d2e3f", "s2s-wrong-9a8b7c6d"};
    EXPECT_EQ(Upload({"--batch", "2"}, Keys{wrong.amplitude, ""}), 1) << m_output;
    EXPECT_NE(m_output.find("refused the key"), std::string::npos) << m_output;
    EXPECT_FALSE(HoldsKey(m_output, wrong)) << m_output;
    EXPECT_FALSE(std::filesystem::exists(Rejects("amplitude.jsonl"))) << "a refused key sets nothing aside";

    ASSERT_EQ(Upload({"--batch", "2"}, keys), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents(), amplitude);
    EXPECT_EQ(AdjustTakenCounts(), (std::map<std::string, int>{{"1700000001", 1}, {"1700000002", 1}}))
        << "the line being posted at the kill was taken once, and not again";
    ASSERT_TRUE(RejectsById("adjust.jsonl").count("adj-1")) << m_output;
    EXPECT_NE(RejectsById("adjust.jsonl").at("adj-1")["reason"].get<std::string>().find("stopped"), std::string::npos);
    for (const auto& [file, contents] : FilesUnder(Data())) EXPECT_FALSE(HoldsKey(contents, keys)) << file;
    EXPECT_FALSE(HoldsKey(m_outputs, keys)) << m_outputs;
}

// Many runs against a service that answers at random with every failure it may give (and a hang,
// cut connections and slow answers): every line is taken exactly once (Amplitude drops copies by
// insert_id; the attribution service must never be sent one) or set aside with its reason.
TEST_F(UploaderTest, ManyRunsAgainstAMisbehavingServiceTakeEveryLineOnceOrSetItAside) {
    std::vector<Json> amplitude, adjust;
    for (int n = 0; n < 160; ++n) amplitude.push_back(AmplitudeLine(n, n % 41 == 7 ? "BAD_EVENT" : ""));
    for (int n = 0; n < 60; ++n) {
        const std::string device = "device-" + std::to_string(n % 3);
        adjust.push_back(n % 5 == 2 ? AdRevenueLine(n, device) : AdjustEventLine(n, device, n % 23 == 4 ? "bad000" : "tok001"));
    }
    AppendLines("amplitude.jsonl", amplitude);
    AppendLines("adjust.jsonl", adjust);
    // Every misbehaviour once first, then at random.
    const std::vector<std::string> every{"slow", "error-200", "400", "404", "413", "429", "500", "hang", "cut-before", "cut-after"};
    Behave({{"queue", every},
            {"chaos",
             {{"seed", 29},
              {"weights",
               {{"ok", 12}, {"slow", 2}, {"error-200", 1}, {"400", 1}, {"404", 1}, {"413", 1}, {"429", 2}, {"500", 2},
                {"hang", 1}, {"cut-before", 1}, {"cut-after", 1}}}}},
            {"hang_seconds", 30},
            {"slow_seconds", 0.2}});
    for (int run = 0; run < 12; ++run) {
        const int code = Upload({"--batch", "7", "--retries", "1", "--timeout", "1"});
        ASSERT_TRUE(code == 0 || code == 1) << m_output;
    }
    std::map<std::string, int> behaviours;
    for (const Json& request : Requests()) ++behaviours[request["behaviour"].get<std::string>()];
    for (const std::string& behaviour : every) EXPECT_GT(behaviours[behaviour], 0) << behaviour;
    Behave(Json::object());
    int code = 1;
    for (int run = 0; run < 5 && code != 0; ++run) code = Upload({"--batch", "7", "--timeout", "30"});
    ASSERT_EQ(code, 0) << m_output;

    std::map<std::string, int> amplitudeTaken;
    for (const Json& taken : Taken())
        if (taken["service"] == "amplitude") ++amplitudeTaken[taken["insert_id"].get<std::string>()];
    const auto amplitudeRejects = RejectsById("amplitude.jsonl");
    for (const Json& line : amplitude) {
        const std::string id = line["insert_id"];
        const bool setAside = amplitudeRejects.count(id) > 0;
        EXPECT_TRUE(amplitudeTaken.count(id) || setAside) << id << " was lost";
        if (line["event_type"] == "BAD_EVENT") {
            EXPECT_TRUE(setAside && !amplitudeTaken.count(id)) << id;
        }
    }
    const auto adjustTaken = AdjustTakenCounts();
    const auto adjustRejects = RejectsById("adjust.jsonl");
    for (const Json& line : adjust) {
        const std::string id = line["insert_id"];
        const auto found = adjustTaken.find(std::to_string(line["created_at_unix"].get<int>()));
        const int taken = found == adjustTaken.end() ? 0 : found->second;
        EXPECT_LE(taken, 1) << id << " was posted twice";
        EXPECT_TRUE(taken == 1 || adjustRejects.count(id)) << id << " was lost";
        if (line.value("event_token", "") == "bad000") {
            EXPECT_EQ(taken, 0) << id;
        }
    }
    for (const auto* rejects : {&amplitudeRejects, &adjustRejects})
        for (const auto& [id, entry] : *rejects) EXPECT_FALSE(entry["reason"].get<std::string>().empty()) << entry.dump();
    for (const auto& [file, contents] : FilesUnder(Data())) EXPECT_FALSE(HoldsKey(contents, kBothKeys)) << file;
    EXPECT_FALSE(HoldsKey(m_outputs, kBothKeys));
}

}  // namespace
}  // namespace AnalyticsTests
