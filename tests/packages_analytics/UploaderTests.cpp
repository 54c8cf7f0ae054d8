// tools/upload-outbox against a local server that records the requests (never the network): the
// outboxes of real headless runs go out in batches, each line once, failed batches again on the next
// try, rotated files first, torn lines skipped.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

using Json = Engine::Json;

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

// Gives each test a temporary folder with the game's data, a copy of the content and the recording
// server's files. The test, the game, the uploader and the server are separate processes that meet
// only through these files and the local port.
class UploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(ServerFolder());
        // SetAnalyticsSetting rewrites a settings file, so the tests work on a copy and leave the
        // source tree as it was.
        std::filesystem::copy(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content", Content(), std::filesystem::copy_options::recursive);
        const std::string script = std::string(DUSTWAIN_SOURCE_DIR) + "/tests/packages_analytics/RecordingServer.py";
        // The script path is built before the fork, and the child does nothing but turn into the
        // Python process. If that fails, _exit ends the child at once, so it can't go on running
        // tests as a second copy of the parent.
        m_server = ::fork();
        if (m_server == 0) {
            ::execlp("python3", "python3", script.c_str(), ServerFolder().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The port file is the sign that the server is up. The wait is at most 1000 steps of 10
        // ms, about ten seconds, and an empty port then fails the test before its body runs.
        for (int i = 0; i < 1000 && !std::filesystem::exists(ServerFolder() / "port"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_port = ReadFile(ServerFolder() / "port");
        ASSERT_FALSE(m_port.empty()) << "the recording server did not start";
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a failed SetUp, so the process id may still be -1,
        // and kill with -1 would signal every process the user may signal. The waitpid collects
        // the killed child so that no zombie stays behind.
        if (m_server > 0) {
            ::kill(m_server, SIGKILL);
            ::waitpid(m_server, nullptr, 0);
        }
    }

    std::filesystem::path ServerFolder() const { return m_root.Path() / "server"; }
    std::filesystem::path Data() const { return m_root.Path() / "data"; }
    std::filesystem::path Content() const { return m_root.Path() / "content"; }
    std::filesystem::path Outbox(const char* name) const { return Data() / "analytics" / name; }

    /// A headless run of the game on the test's data folder.
    void Play() {
        // Repeated calls share one data folder, so a second run adds to the outboxes of the first.
        // A failed assertion here leaves only this helper, not the test that called it.
        const std::string command = Quote(DUSTWAIN_BINARY) + " --headless --frames 120 --data-dir " + Quote(Data().string()) +
                                    " --content-dir " + Quote(Content().string()) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void SetAnalyticsSetting(const char* name, const Json& value) {
        const std::filesystem::path file = Content() / "Resources" / "Analytics" / "Settings.json";
        // The whole file is read, one member is replaced and the rest is written back unchanged.
        // Call this before Play, which hands the copied content to the game.
        Json settings = Json::parse(ReadFile(file));
        settings[name] = value;
        WriteFile(file, settings.dump(2));
    }
    /// Runs the uploader with the test's keys and endpoints; its exit code (its output in m_output).
    int Upload(const std::string& environment = "AMPLITUDE_API_KEY=amp-key ADJUST_AUTH_TOKEN=s2s-token", int batch = 2) {
        const std::string base = "http://127.0.0.1:" + m_port;
        // The assignments in front of the command hold for this one process only. The environment
        // text goes in unquoted because it may carry several assignments, while paths and
        // addresses are quoted.
        const std::string command = environment + " AMPLITUDE_UPLOAD_URL=" + Quote(base + "/2/httpapi") + " ADJUST_S2S_URL=" + Quote(base) + " " +
                                    Quote(std::string(DUSTWAIN_SOURCE_DIR) + "/tools/upload-outbox") + " --data-dir " + Quote(Data().string()) +
                                    " --batch " + std::to_string(batch) + " >" + Quote((m_root.Path() / "upload.log").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        m_output = ReadFile(m_root.Path() / "upload.log");
        // std::system returns a wait status, from which the exit code has to be extracted. A
        // process that did not exit normally gives -1, which can't be mistaken for a real exit
        // code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void AnswerWith(int status) { WriteFile(ServerFolder() / "status", std::to_string(status)); }
    std::vector<Json> Requests() const { return ReadJsonLines(ServerFolder() / "requests.jsonl"); }

    /// The events Amplitude took, in the order it took them.
    std::vector<Json> AcceptedAmplitudeEvents() const {
        std::vector<Json> events;
        for (const Json& request : Requests()) {
            // The server also records requests it answered with an error. Without the status
            // check, a batch that was refused and sent again would count twice.
            if (request["path"] != "/2/httpapi" || request["status"] != 200) continue;
            const Json body = Json::parse(request["body"].get<std::string>());
            for (const Json& event : body["events"]) events.push_back(event);
        }
        return events;
    }
    /// The lines of an outbox and its older file, older first.
    std::vector<Json> OutboxLines(const char* name) const {
        std::vector<Json> lines = ReadJsonLines(Data() / "analytics" / (std::string(name) + ".1"));
        for (Json& line : ReadJsonLines(Outbox(name))) lines.push_back(std::move(line));
        return lines;
    }

    TempFolder m_root{"-upload"};
    pid_t m_server = -1;
    std::string m_port;
    std::string m_output;
};

TEST_F(UploaderTest, EveryLineGoesOutOnceInBatchesAndAFailedBatchIsTriedAgain) {
    Play();
    ASSERT_EQ(Upload(), 0) << m_output;
    const std::vector<Json> firstRequests = Requests();
    ASSERT_FALSE(firstRequests.empty());
    std::size_t amplitudeRequests = 0, adjustRequests = 0;
    for (const Json& request : firstRequests) {
        EXPECT_EQ(request["method"], "POST");
        if (request["path"] == "/2/httpapi") {
            ++amplitudeRequests;
            const Json body = Json::parse(request["body"].get<std::string>());
            EXPECT_EQ(body["api_key"], "amp-key");
            EXPECT_LE(body["events"].size(), 2u);
            EXPECT_EQ(request["content_type"], "application/json");
        } else {
            ++adjustRequests;
            EXPECT_EQ(request["path"], "/event");
            EXPECT_EQ(request["authorization"], "Bearer s2s-token");
            const auto fields = FormFields(request["body"].get<std::string>());
            EXPECT_EQ(fields.at("s2s"), "1");
            EXPECT_EQ(fields.at("event_token"), "dw0ipr");
            EXPECT_EQ(fields.at("callback_params"), "{}");
            EXPECT_TRUE(fields.count("web_uuid") || fields.count("gps_adid")) << request["body"];
        }
    }
    EXPECT_EQ(AcceptedAmplitudeEvents(), OutboxLines("amplitude.jsonl")) << "every line, as it stands, in order";
    EXPECT_GE(amplitudeRequests, 2u) << "batches of two";
    // Adjust gets one request per line, so the batch size plays no part in this count.
    EXPECT_EQ(adjustRequests, OutboxLines("adjust.jsonl").size());

    // Nothing new: nothing is sent again.
    ASSERT_EQ(Upload(), 0) << m_output;
    // Each upload is a new process, so an unchanged count shows that the progress outlives the
    // process.
    EXPECT_EQ(Requests().size(), firstRequests.size());

    // New lines while the service fails: kept, and sent on the next try.
    Play();
    AnswerWith(500);
    EXPECT_EQ(Upload(), 1) << m_output;
    EXPECT_NE(m_output.find("kept for the next try"), std::string::npos) << m_output;
    // Refused requests are recorded as well, so the total grows although no new event has been
    // accepted.
    EXPECT_GT(Requests().size(), firstRequests.size());
    AnswerWith(200);
    ASSERT_EQ(Upload(), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents(), OutboxLines("amplitude.jsonl"));
    std::set<std::string> ids;
    // insert reports false for an id already in the set, so an event accepted twice fails here.
    for (const Json& event : AcceptedAmplitudeEvents()) EXPECT_TRUE(ids.insert(event["insert_id"].get<std::string>()).second) << event.dump();
}

TEST_F(UploaderTest, ARotatedOutboxIsFinishedBeforeTheNewOneAndNothingIsSentTwice) {
    SetAnalyticsSetting("desktopOutboxMaxBytes", 4000);  // two or three events per file
    Play();
    ASSERT_EQ(Upload(), 0) << m_output;
    // Without a rotated file the rest of the test would prove nothing about rotation.
    ASSERT_TRUE(std::filesystem::exists(Data() / "analytics" / "amplitude.jsonl.1"));
    std::vector<Json> expected = OutboxLines("amplitude.jsonl");
    EXPECT_EQ(AcceptedAmplitudeEvents(), expected);

    // A run that rotates once more: the rest of the file it moved to ".1" goes first.
    Play();
    // Another rotation may push lines that were already sent out of both files, so the full
    // expected list can't be read from disk again. The new lines are picked out by insert_id and
    // appended to the list from the first upload.
    std::vector<Json> newLines;
    std::set<std::string> sent;
    for (const Json& event : expected) sent.insert(event["insert_id"].get<std::string>());
    for (const Json& line : OutboxLines("amplitude.jsonl"))
        if (!sent.count(line["insert_id"].get<std::string>())) newLines.push_back(line);
    ASSERT_FALSE(newLines.empty());
    ASSERT_EQ(Upload(), 0) << m_output;
    expected.insert(expected.end(), newLines.begin(), newLines.end());
    EXPECT_EQ(AcceptedAmplitudeEvents(), expected);
}

TEST_F(UploaderTest, TornLinesAreSkippedAndReported) {
    const Json first{{"event_type", "A"}, {"insert_id", "1"}};
    const Json second{{"event_type", "B"}, {"insert_id", "2"}};
    // Holds a whole line, a torn line that ends in a newline, another whole line and a last line
    // without a newline. Only the second counts as skipped; the last is left for a later upload.
    WriteFile(Outbox("amplitude.jsonl"), first.dump() + "\n{\"event_type\":\"TOR\n" + second.dump() + "\n{\"event_type\":\"STILL_BEING_WRITTEN");
    ASSERT_EQ(Upload("AMPLITUDE_API_KEY=amp-key", 10), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents(), (std::vector<Json>{first, second}));
    EXPECT_NE(m_output.find("skipped 1 lines"), std::string::npos) << m_output;
    // The line still being written is read once it is whole.
    WriteFile(Outbox("amplitude.jsonl"), ReadFile(Outbox("amplitude.jsonl")) + "\"}\n");
    ASSERT_EQ(Upload("AMPLITUDE_API_KEY=amp-key", 10), 0) << m_output;
    EXPECT_EQ(AcceptedAmplitudeEvents().back(), (Json{{"event_type", "STILL_BEING_WRITTEN"}}));
    // A total of three shows that finishing the last line did not make the first two go out again.
    EXPECT_EQ(AcceptedAmplitudeEvents().size(), 3u);
}

TEST_F(UploaderTest, WithoutKeysOrOutboxesNothingIsSent) {
    Play();
    // The empty assignments also hide any keys set in the environment the tests run in. Exit code
    // 2 stands for having nothing to work with, here no key and further down no data folder, while
    // 1 was the code for a failed send.
    EXPECT_EQ(Upload("AMPLITUDE_API_KEY= ADJUST_AUTH_TOKEN="), 2) << m_output;
    EXPECT_NE(m_output.find("AMPLITUDE_API_KEY"), std::string::npos) << m_output;
    // Only the service with a key is sent to.
    ASSERT_EQ(Upload("AMPLITUDE_API_KEY= ADJUST_AUTH_TOKEN=s2s-token"), 0) << m_output;
    for (const Json& request : Requests()) EXPECT_EQ(request["path"], "/event");
    std::filesystem::remove_all(Data());
    EXPECT_EQ(Upload(), 2) << m_output;
}

}  // namespace
}  // namespace AnalyticsTests
