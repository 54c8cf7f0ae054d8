// The outbox sender of platforms that post by themselves: every whole line reaches the endpoint once,
// in order, across failed requests, restarts and rotation, in the services' formats; what the services
// refuse for good is set aside with their answer and the rest goes on; only the documented answers
// count as taken; batches stay under the services' limits; the journal is the desktop uploader's own.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/Sha256.h"
#include "engine/json/Json.h"
#include "engine/platform/HttpPost.h"
#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"
#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

namespace fs = std::filesystem;
using Kitwork::Analytics::OutboxSender;
using Names = std::vector<std::string>;

// Builds the answer a fake service gives. Status 0 stands for a post that got no answer at all,
// and it is the one status that also fills `error`; a test's Reply(0) is therefore a failed fetch,
// while Reply(503) is an answer. Header names keep the case the test writes.
Engine::HttpPostReply Reply(int status, std::string body = {}, std::vector<std::pair<std::string, std::string>> headers = {}) {
    Engine::HttpPostReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers = std::move(headers);
    if (!status) reply.error = "TypeError: Failed to fetch";
    return reply;
}

/// The insert ids of an Amplitude batch, in order.
Names BatchIds(const Engine::HttpPostRequest& request) {
    Names ids;
    const Engine::Json batch = Engine::Json::parse(request.body);
    // An event without an insert_id still yields an entry, "(none)", so the number of ids equals
    // the number of events. Success and the batch size checks count on that.
    for (const auto& event : batch["events"]) ids.push_back(event.value("insert_id", std::string("(none)")));
    return ids;
}

/// The field of a form post, or "" without it.
std::string FormField(const Engine::HttpPostRequest& request, const std::string& name) {
    std::size_t start = 0;
    // The walk goes from one '&' to the next. With "a=1&b=2" (7 bytes) start is 0, then 4, then 8,
    // which ends the loop. A last pair without a closing '&' ends at the body's size.
    while (start <= request.body.size()) {
        std::size_t end = request.body.find('&', start);
        if (end == std::string::npos) end = request.body.size();
        const std::string pair = request.body.substr(start, end - start);
        // A prefix test on the name with its "=", so asking for "token" doesn't match
        // "event_token=x". The value comes back still form-encoded, and an empty field looks the
        // same as an absent one.
        if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return {};
}

/// The services' documented success for a request.
Engine::HttpPostReply Success(const Engine::HttpPostRequest& request) {
    // The content type tells the two services apart: JSON is an Amplitude batch, whose answer
    // states how many events were taken, and anything else is a form post. FakeEndpoint::Answer
    // compares replies with this text, so a change here changes what counts as taken.
    if (request.contentType == "application/json")
        return Reply(200, Engine::Json{{"code", 200}, {"events_ingested", BatchIds(request).size()}, {"payload_size_bytes", 10}}.dump());
    return Reply(200, R"({"status":"OK"})");
}

/// The endpoint's stand-in: every request with the time it came, answered by a policy (or by the test).
struct FakeEndpoint {
    using Policy = std::function<Engine::HttpPostReply(const Engine::HttpPostRequest&, int number)>;
    // A request together with the callback that is still owed its reply. The callback is kept
    // until the test answers, which lets a test hold a post open across ticks or drop it
    // altogether.
    struct Pending {
        Engine::HttpPostRequest request;
        Engine::HttpPost::Callback done;
    };
    std::deque<Pending> pending;
    // History of what was sent, in step with `times`; answering removes nothing from it. Drain
    // numbers the requests by its size, so a test that clears it starts again from number 1.
    std::vector<Engine::HttpPostRequest> requests;
    std::vector<double> times;
    std::vector<Engine::HttpPostRequest> taken;  // answered with the documented success
    // Points at the test's own clock, read at the moment a request is sent. The clock has to
    // outlive the endpoint.
    const double* clock = nullptr;

    explicit FakeEndpoint(const double* now) : clock(now) {
        // The transport is shared by the whole program and this lambda holds `this`, so the object
        // must stay where it is while installed. Nothing is answered here: the request waits in
        // `pending` for Answer.
        Engine::HttpPost::SetTransport([this](const Engine::HttpPostRequest& request, Engine::HttpPost::Callback done) {
            requests.push_back(request);
            times.push_back(*clock);
            pending.push_back({request, std::move(done)});
        });
    }
    // Takes the transport out again; otherwise a post from a later test would call into a
    // destroyed endpoint.
    ~FakeEndpoint() { Engine::HttpPost::SetTransport({}); }

    /// Answers the oldest request; the reply arrives in the next frame.
    void Answer(const Engine::HttpPostReply& reply) {
        // A fatal assertion in a helper returns from the helper alone; the test that called Answer
        // runs on with the failure recorded.
        ASSERT_FALSE(pending.empty());
        // The entry is moved out and removed before the reply is delivered, because the frame run
        // below may let a sender post again and add to `pending`.
        Pending next = std::move(pending.front());
        pending.pop_front();
        // What the service took is judged by the reply, not by the sender's view: the status must
        // be 200 and the body the documented one for exactly this request. Reply(200, "OK") to a
        // batch isn't recorded here.
        if (reply.body == Success(next.request).body && reply.status == 200) taken.push_back(next.request);
        Engine::HttpPost::Deliver(std::move(next.done), reply);
        // Deliver leaves the callback to the next frame, so one is run at once. When Answer
        // returns, the sender has already seen the reply.
        Engine::Frame::Run(1.0f / 60.0f);
    }

    /// Every id the service took, in order.
    Names TakenIds() const {
        Names ids;
        for (const auto& request : taken) {
            if (request.contentType == "application/json") {
                const Names batch = BatchIds(request);
                ids.insert(ids.end(), batch.begin(), batch.end());
            } else if (request.url.find("/session") == std::string::npos) {
                ids.push_back(FormField(request, "event_token") + FormField(request, "revenue"));
            }
        }
        return ids;
    }
};

class OutboxSenderTest : public AnalyticsTest {
protected:
    fs::path outbox = m_data.Path() / "analytics" / "amplitude.jsonl";
    fs::path adjust = m_data.Path() / "analytics" / "adjust.jsonl";
    // Fake time in seconds. It isn't reset between the cases of one test, so the tests compare
    // differences between times.
    double now = 0.0;
    // Declared after `now`, whose address it takes, so it is destroyed first and the transport is
    // gone before the clock is.
    FakeEndpoint endpoint{&now};

    void SetUp() override {
        AnalyticsTest::SetUp();
        // The tests write their files directly, and opening a stream doesn't create directories.
        fs::create_directories(outbox.parent_path());
    }

    // `concat` adds to the name without a separator: "amplitude.jsonl" with ".sent" gives
    // "amplitude.jsonl.sent". An empty suffix gives the file itself, which the clean-up loops use
    // to remove the outbox along with its companions.
    static fs::path Beside(const fs::path& file, const char* suffix) { return fs::path(file).concat(suffix); }

    /// Appends Amplitude lines whose event type and insert id are the names.
    static void Append(const fs::path& file, const Names& names) {
        // Binary mode keeps "\n" a single byte on every platform, which the tests that work with
        // byte offsets and file sizes need. The names go in unescaped, so they must hold nothing
        // JSON would escape.
        std::ofstream out(file, std::ios::binary | std::ios::app);
        for (const std::string& name : names) out << R"({"event_type":")" << name << R"(","insert_id":")" << name << "\"}\n";
    }

    // Half open: Range("n", 0, 560) gives n0 to n559.
    static Names Range(const char* prefix, int from, int to) {
        Names names;
        for (int n = from; n < to; ++n) names.push_back(prefix + std::to_string(n));
        return names;
    }

    /// Ticks every half second, answering each request by `policy`, until the sender is idle.
    void Drain(OutboxSender& sender, const FakeEndpoint::Policy& policy = {}, int rounds = 4000) {
        // The limit turns a sender that retries forever into a failure: 4000 rounds are 2000
        // seconds of fake time, enough for many pauses of a minute. At most one request is
        // answered a round.
        for (int round = 0; round < rounds; ++round) {
            sender.Tick(now += 0.5);
            if (!endpoint.pending.empty()) {
                const Engine::HttpPostRequest& request = endpoint.pending.front().request;
                // The number is the count of requests sent since the list was last cleared, so the
                // first one gets 1. The reply is worked out from the waiting request before Answer
                // moves that request out of the queue.
                endpoint.Answer(policy ? policy(request, static_cast<int>(endpoint.requests.size())) : Success(request));
            }
            // Checked after the answer, so the reply that settles the last line ends the loop in
            // the same round. A sender with nothing to do returns after one tick.
            if (sender.Idle()) return;
        }
        FAIL() << "the sender never became idle";
    }

    /// The rejects file's entries.
    std::vector<Engine::Json> Rejects(const fs::path& file) const { return ReadJsonLines(Beside(file, ".rejects")); }
    // In the order of the file, which is the order the lines were set aside; JournalSent below
    // sorts instead.
    Names RejectedIds(const fs::path& file) const {
        Names ids;
        for (const Engine::Json& entry : Rejects(file)) ids.push_back(entry["id"].get<std::string>());
        return ids;
    }
    /// Every id the journal records as taken.
    Names JournalSent(const fs::path& file) const {
        Names ids;
        for (const Engine::Json& record : ReadJsonLines(Beside(file, ".sent")))
            if (record.contains("sent"))
                for (const auto& id : record["sent"]) ids.push_back(id.get<std::string>());
        // Sorted so that the comparison doesn't depend on how the ids are spread over the records.
        // Repeats are kept, so an id recorded twice would show in the result.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(OutboxSenderTest, SendsEachLineOnceInOrderAcrossARestartAndWaitsForWholeLines) {
    Append(outbox, {"a", "b", "c"});
    {
        OutboxSender sender(outbox, "https://example.invalid/2/httpapi", OutboxSender::Format::AmplitudeBatch, "key");
        sender.Tick(now += 1.0);
        ASSERT_EQ(endpoint.pending.size(), 1u);
        endpoint.Answer(Reply(503));  // kept, and not asked again before the pause is over
        // Half a second is less than the two seconds a first 503 costs, so no request may go out
        // here, yet the unsent lines keep the sender from being idle.
        sender.Tick(now += 0.5);
        EXPECT_TRUE(endpoint.pending.empty());
        EXPECT_FALSE(sender.Idle());
        Drain(sender);
        // The batch went out twice, but lines count once, when they are taken.
        EXPECT_EQ(sender.LinesSent(), 3);
        ASSERT_FALSE(endpoint.taken.empty());
        const Engine::Json batch = Engine::Json::parse(endpoint.taken.front().body);
        EXPECT_EQ(batch["api_key"], "key");
        EXPECT_EQ(endpoint.taken.front().contentType, "application/json");
    }
    // A new sender (the page reloaded) starts after what was taken; a half-written line waits.
    Append(outbox, {"d"});
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << R"({"event_type":"e")"; }
    // The new sender shares nothing with the first but the files on disk, so what it knows of a, b
    // and c comes from there. The line without its newline is neither sent nor set aside, and it
    // doesn't keep the sender from being idle.
    OutboxSender again(outbox, "https://example.invalid/2/httpapi", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(again);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"a", "b", "c", "d"}));
    EXPECT_TRUE(again.Idle());
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << ",\"insert_id\":\"e\"}\n"; }
    // No tick lies between the write and this check: Idle has to notice by itself that the line is
    // now whole.
    EXPECT_FALSE(again.Idle());
    Drain(again);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(again.Idle());
}

TEST_F(OutboxSenderTest, ARotatedFileIsFinishedFromWhereItStoodThenRemoved) {
    Append(outbox, {"a", "b"});
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(sender);
    // The writer rotates: the file (with one line not yet sent) becomes "<name>.1", a new one starts.
    Append(outbox, {"c"});
    // By now a and b are taken and c is not. The renamed file must be finished before the new one
    // is read, or d and e would overtake c, and it may be removed only once c is settled.
    fs::rename(outbox, Beside(outbox, ".1"));
    Append(outbox, {"d", "e"});
    Drain(sender);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(fs::exists(Beside(outbox, ".1")));
    EXPECT_TRUE(sender.Idle());
}

// Lines are known by what they carry, never by where they stand: a file cut back at start-up and
// written again, or rotated twice between two looks, neither hides a line nor sends one twice.
TEST_F(OutboxSenderTest, WhatWasSentIsKnownByTheLinesNotByOffsets) {
    // Keeps the first line with its newline. That line has been sent already, so the sender has to
    // recognise it when the file is read again.
    const auto cutToFirstLine = [&] { fs::resize_file(outbox, ReadFile(outbox).find('\n') + 1); };
    Append(outbox, {"a1", "b1", "c1"});
    {
        OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
        Drain(sender);
        // Cut back to its first line (lines a killed run never recorded) and written again, longer
        // than before, while the sender runs.
        cutToFirstLine();
        // Each of these lines is 37 bytes. The sender had read 111 bytes (a1, b1, c1); the
        // rewritten file holds a1, d1, e1, f1 in 148. Resuming at byte 111 would begin at f1 and
        // lose d1 and e1.
        Append(outbox, {"d1", "e1", "f1"});
        Drain(sender);
        EXPECT_EQ(endpoint.TakenIds(), (Names{"a1", "b1", "c1", "d1", "e1", "f1"}));
    }
    // The same after a reload, to a shorter file.
    cutToFirstLine();
    // Now the file is two lines, 74 bytes, less than the 148 read before, so a remembered position
    // would lie beyond its end.
    Append(outbox, {"g1"});
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(sender);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"a1", "b1", "c1", "d1", "e1", "f1", "g1"}));

    // Two rotations between two looks: the file named ".1" now is neither one the sender read.
    Append(outbox, {"h1"});
    fs::rename(outbox, Beside(outbox, ".1"));
    Append(outbox, {"i1"});
    // The second rename replaces the first ".1", and h1 goes with it before the sender has looked.
    // The list expected below therefore goes from g1 to i1, and h1 isn't in the rejects either,
    // since no sender ever saw it.
    fs::rename(outbox, Beside(outbox, ".1"));
    Append(outbox, {"j1"});
    Drain(sender);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"a1", "b1", "c1", "d1", "e1", "f1", "g1", "i1", "j1"}));
    EXPECT_TRUE(RejectedIds(outbox).empty());
}

TEST_F(OutboxSenderTest, TheJournalIsTheDesktopUploadersOwnInBothDirections) {
    // Written by the desktop's uploader: b was taken, c set aside.
    WriteFile(Beside(outbox, ".sent"), "{\"uploader_state\":2}\n{\"sent\":[\"b\"]}\n");
    // A line in the rejects file is as finished as one in the journal: the sender must read both
    // files before it chooses what to send.
    WriteFile(Beside(outbox, ".rejects"), "{\"id\":\"c\",\"reason\":\"refused by Amplitude\"}\n");
    Append(outbox, {"a", "b", "c"});
    const std::string withoutId = R"({"event_type":"no id"})";
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << withoutId << "\n"; }
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(sender);
    ASSERT_EQ(endpoint.taken.size(), 1u);
    // Four lines stand in the outbox, but b is known as taken and c as set aside. What is left is
    // a and the line without an id, in one batch.
    EXPECT_EQ(Engine::Json::parse(endpoint.taken[0].body)["events"].size(), 2u);
    EXPECT_EQ(BatchIds(endpoint.taken[0]).front(), "a");
    // And read by it: ids by insert_id, a line without one by the digest of its text.
    EXPECT_EQ(JournalSent(outbox), (Names{"a", "b", "sha256:" + Engine::Sha256Hex(withoutId)}));
}

// The journal grows a record a request; it is rewritten smaller as it goes, and still knows every line.
TEST_F(OutboxSenderTest, TheJournalIsRewrittenSmallerAndStillKnowsEveryLine) {
    // With one line to a batch, this makes 560 requests and as many chances for the journal to
    // grow.
    Append(outbox, Range("n", 0, 560));
    {
        OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key", 1);
        Drain(sender, {}, 3000);
        EXPECT_EQ(sender.LinesSent(), 560);
    }
    const std::vector<Engine::Json> journal = ReadJsonLines(Beside(outbox, ".sent"));
    // Well under the 560 records that one a request would leave, so records were merged on the
    // way. The header must still come first and the ids must still be complete, neither lost nor
    // doubled.
    EXPECT_LT(journal.size(), 100u);
    EXPECT_EQ(journal.front(), (Engine::Json{{"uploader_state", 2}}));
    EXPECT_EQ(JournalSent(outbox).size(), 560u);
    const std::size_t requests = endpoint.requests.size();
    OutboxSender again(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key", 1);
    Drain(again);
    // The second sender finds each line in the rewritten journal and posts nothing.
    EXPECT_EQ(endpoint.requests.size(), requests);
}

// The browser's first sender kept {"file": <first line>, "offset": N}: it is read once, the lines
// before that point count as sent, and the journal replaces it.
TEST_F(OutboxSenderTest, TheBrowsersOlderProgressRecordIsTakenOverOnce) {
    Append(Beside(outbox, ".1"), {"a", "b", "c"});
    Append(outbox, {"d", "e"});
    const std::string firstLine = R"({"event_type":"a","insert_id":"a"})";
    // The first line is 34 bytes, 35 with its newline, so the offset is 70: just past a and b. The
    // record names its file by the first line and not by path, which is how it still fits the file
    // now called ".1". c is the first line left to send.
    WriteFile(Beside(outbox, ".sent"), Engine::Json{{"file", firstLine}, {"offset", 2 * (firstLine.size() + 1)}}.dump());
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(sender);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"c", "d", "e"}));
    const std::vector<Engine::Json> journal = ReadJsonLines(Beside(outbox, ".sent"));
    ASSERT_FALSE(journal.empty());
    EXPECT_FALSE(journal.front().contains("file"));
    EXPECT_EQ(JournalSent(outbox), (Names{"d", "e"}));  // ".1" went once finished, and its ids with it
}

// One table of Amplitude's answers: what each does to a batch of a, b, c, d (b is the bad event).
TEST_F(OutboxSenderTest, AmplitudesAnswersAreTakenSetAsideOrTriedAgainAsTheyMean) {
    // The fake service refuses a batch for as long as it holds b. Which lines end up taken then
    // depends on how the sender splits the batch or drops events from it.
    const auto hasB = [](const Engine::HttpPostRequest& request) {
        const Names ids = BatchIds(request);
        return std::find(ids.begin(), ids.end(), "b") != ids.end();
    };
    struct Case {
        const char* name;
        std::function<Engine::HttpPostReply(const Engine::HttpPostRequest&, int)> answer;
        Names taken;
        Names setAside;
        // A lower bound, because the exact number depends on how batches grow again after being
        // halved; what was taken and set aside is compared exactly.
        std::size_t requestsAtLeast;
    };
    // The 1 is an index into the batch as it was sent: in a, b, c, d it is b. The sender drops
    // that one event and sends a, c, d again, which makes two requests.
    const std::string named = R"({"code":400,"error":"Request missing required field","events_with_invalid_fields":{"time":[1]}})";
    // `n` in the answers counts the requests of the case from 1. Halving goes abcd, ab, a, b
    // before b stands alone, hence at least four requests; the 413 case needs one refusal and four
    // single lines, hence five. A refused key has the same status 400 as a bad event, so its error
    // text must be told apart, or good lines would be set aside.
    const Case cases[] = {
        {"the documented success", [](const auto& r, int) { return Success(r); }, {"a", "b", "c", "d"}, {}, 1},
        {"a 200 without the documented body is sent again",
         [](const auto& r, int n) { return n == 1 ? Reply(200, "OK") : Success(r); }, {"a", "b", "c", "d"}, {}, 2},
        {"another 2xx is no confirmation either", [](const auto& r, int n) { return n == 1 ? Reply(204) : Success(r); }, {"a", "b", "c", "d"}, {}, 2},
        {"a 200 whose body reports an error is that error",
         [&](const auto& r, int) { return hasB(r) ? Reply(200, R"({"code":400,"error":"Invalid field values"})") : Success(r); },
         {"a", "c", "d"}, {"b"}, 4},
        {"a 400 naming its bad events sets only those aside",
         [&](const auto& r, int) { return hasB(r) ? Reply(400, named) : Success(r); }, {"a", "c", "d"}, {"b"}, 2},
        {"a 400 naming none halves the batch until the bad one is alone",
         [&](const auto& r, int) { return hasB(r) ? Reply(400, R"({"code":400,"error":"Invalid"})") : Success(r); }, {"a", "c", "d"}, {"b"}, 4},
        {"a 413 halves the batch", [](const auto& r, int) { return BatchIds(r).size() > 1 ? Reply(413, "{\"code\":413}") : Success(r); },
         {"a", "b", "c", "d"}, {}, 5},
        {"429, 500 and a failed fetch are tried again",
         [](const auto& r, int n) { return n == 1 ? Reply(429) : n == 2 ? Reply(500) : n == 3 ? Reply(0) : Success(r); }, {"a", "b", "c", "d"}, {}, 4},
        {"a refused key sets nothing aside",
         [](const auto& r, int n) { return n <= 2 ? Reply(400, R"({"code":400,"error":"Invalid API key: x"})") : Success(r); },
         {"a", "b", "c", "d"}, {}, 3},
        {"a wrong address sets nothing aside", [](const auto& r, int n) { return n == 1 ? Reply(404, "not found") : Success(r); },
         {"a", "b", "c", "d"}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Journal and rejects go with the outbox: with either left behind, the same four ids would
        // count as finished and the next case would send nothing or too little.
        for (const char* suffix : {"", ".sent", ".rejects"}) fs::remove(Beside(outbox, suffix));
        endpoint.taken.clear();
        endpoint.requests.clear();
        Append(outbox, {"a", "b", "c", "d"});
        OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
        Drain(sender, c.answer);
        Names taken = endpoint.TakenIds();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(RejectedIds(outbox), c.setAside);
        EXPECT_GE(endpoint.requests.size(), c.requestsAtLeast);
        EXPECT_EQ(sender.LinesSent(), static_cast<std::int64_t>(c.taken.size()));
        // An entry must be enough to understand the refusal later: the whole line, its id, a
        // reason, the status as a number and the service's own words. The refusals in the table
        // carry "code" in their bodies, so finding it shows the answer was kept.
        for (const Engine::Json& entry : Rejects(outbox)) {
            EXPECT_EQ(entry["line"]["insert_id"], entry["id"]);
            EXPECT_FALSE(entry["reason"].get<std::string>().empty());
            EXPECT_TRUE(entry["status"].is_number_integer());
            EXPECT_NE(entry["answer"].get<std::string>().find("code"), std::string::npos);
        }
    }
}

TEST_F(OutboxSenderTest, PausesGrowToAMinuteAndRetryAfterIsHonoured) {
    Append(outbox, {"a"});
    struct Case {
        const char* name;
        // The answers to the first requests, in turn; the request after the last of them succeeds.
        std::vector<Engine::HttpPostReply> failures;
        std::vector<double> gaps;  // seconds between one request and the next
    };
    // The pause doubles from 2 seconds, and 64 is cut to 60. A Retry-After of 7 is followed as it
    // is and 3600 is cut to 60; the plain 503 after them waits 2 seconds, so those two did not
    // lengthen the growing pause. 401 and 403 start at 60, since asking sooner won't mend a key.
    const Case cases[] = {
        {"growing", std::vector<Engine::HttpPostReply>(7, Reply(503)), {2, 4, 8, 16, 32, 60, 60}},
        {"Retry-After", {Reply(429, "", {{"retry-after", "7"}}), Reply(503, "", {{"Retry-After", "3600"}}), Reply(503)}, {7, 60, 2}},
        {"a refused key waits the longest", {Reply(401), Reply(403)}, {60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outbox keeps its line; without the journal that line counts as unsent again.
        fs::remove(Beside(outbox, ".sent"));
        endpoint.requests.clear();
        endpoint.times.clear();
        OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
        Drain(sender, [&](const auto& request, int n) { return n <= static_cast<int>(c.failures.size()) ? c.failures[n - 1] : Success(request); });
        // One request for each failure and one that succeeds. More would mean the sender asked
        // again during a pause.
        ASSERT_EQ(endpoint.times.size(), c.failures.size() + 1);
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            const double gap = endpoint.times[i + 1] - endpoint.times[i];
            EXPECT_GE(gap, c.gaps[i]) << "after failure " << i + 1;
            // Ticks come half a second apart, so a retry can start a little after its pause is
            // over but not before it. One second allows for that.
            EXPECT_LE(gap, c.gaps[i] + 1.0) << "after failure " << i + 1;
        }
    }
}

TEST_F(OutboxSenderTest, BatchesStayUnderTheServiceLimitsAndALineTooLargeIsSetAside) {
    struct Case {
        const char* name;
        int lines;
        std::size_t padding;  // bytes of each line beyond its names
        int batchLines;       // asked for; at most 1,999 are ever sent in one batch
        std::vector<std::size_t> batches;
    };
    // By count, the 5000 asked for is cut to 1999, which leaves 501. By bytes, 24 lines of a
    // little over 40,000 bytes come to about 960,000, and a 25th would pass 1,000,000, so 60 lines
    // go as 24, 24 and 12 although 100 a batch were allowed.
    const Case cases[] = {
        {"by count", 2500, 0, 5000, {1999, 501}},
        {"by bytes", 60, 40'000, 100, {24, 24, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", ".sent", ".rejects"}) fs::remove(Beside(outbox, suffix));
        endpoint.taken.clear();
        {
            std::ofstream out(outbox, std::ios::binary);
            for (int n = 0; n < c.lines; ++n)
                out << Engine::Json{{"event_type", "e"}, {"insert_id", "id" + std::to_string(n)}, {"pad", std::string(c.padding, 'x')}}.dump() << "\n";
        }
        OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key", c.batchLines);
        Drain(sender);
        std::vector<std::size_t> sizes;
        for (const auto& request : endpoint.taken) {
            sizes.push_back(BatchIds(request).size());
            // Measured on the whole body, so the key and the JSON around the events count towards
            // the limit as well as the lines.
            EXPECT_LT(request.body.size(), static_cast<std::size_t>(OutboxSender::kMaxBatchBytes));
        }
        EXPECT_EQ(sizes, c.batches);
        EXPECT_EQ(sender.LinesSent(), c.lines);
    }
    // A line no upload can hold is set aside; the others go on.
    for (const char* suffix : {"", ".sent", ".rejects"}) fs::remove(Beside(outbox, suffix));
    endpoint.taken.clear();
    Append(outbox, {"before"});
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << Engine::Json{{"insert_id", "huge"}, {"pad", std::string(1'000'000, 'x')}}.dump() << "\n"; }
    // The large line stands between two ordinary ones, which shows that it neither blocks what
    // follows nor takes its neighbours with it.
    Append(outbox, {"after"});
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(sender);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"before", "after"}));
    ASSERT_EQ(RejectedIds(outbox), Names{"huge"});
    // Set aside under its own insert_id, with a reason that comes from the sender itself and not
    // from an answer.
    EXPECT_NE(Rejects(outbox)[0]["reason"].get<std::string>().find("larger than one upload may be"), std::string::npos);
}

TEST_F(OutboxSenderTest, TornLinesAreSetAsideWithTheirReasonAndTheRestGoesOn) {
    // In the live file a line without its newline waits for the rest. In ".1" no more will be
    // written, so the same kind of line has to be settled, or the file could not be removed.
    Append(Beside(outbox, ".1"), {"a"});
    { std::ofstream(Beside(outbox, ".1"), std::ios::binary | std::ios::app) << "{\"event_type\":\"b\",\"ins"; }  // torn at the end of ".1"
    Append(outbox, {"c"});
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << "{\"event_type\":\"d\",\"ins\n[1,2]\n"; }
    // The length is given because a string built from the bare literal would end at the NUL: 17
    // bytes, the NUL and 10 more make 28. The part before the NUL is a valid object with an id, so
    // a parser that stops there would accept the line and lose the rest.
    const std::string withNul("{\"insert_id\":\"n\"}\0{\"more\":1}", 28);  // the parser would stop at the NUL
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << withNul << "\n"; }
    Append(outbox, {"e"});
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(sender);
    EXPECT_EQ(endpoint.TakenIds(), (Names{"a", "c", "e"}));
    const std::vector<Engine::Json> rejects = Rejects(outbox);
    ASSERT_EQ(rejects.size(), 4u);
    // The order is that of reading: first ".1", then the live file from top to bottom. "[1,2]" is
    // valid JSON but no object, so it is refused like the torn lines.
    EXPECT_EQ(rejects[0]["text"], "{\"event_type\":\"b\",\"ins");
    EXPECT_EQ(rejects[1]["text"], "{\"event_type\":\"d\",\"ins");
    EXPECT_EQ(rejects[2]["text"], "[1,2]");
    EXPECT_EQ(rejects[3]["text"], withNul);
    for (const Engine::Json& entry : rejects) {
        // These lines have no id that can be relied on, so the digest of the exact text stands in,
        // the NUL included. The "n" inside the fourth line isn't used.
        EXPECT_EQ(entry["id"], "sha256:" + Engine::Sha256Hex(entry["text"].get<std::string>()));
        EXPECT_NE(entry["reason"].get<std::string>().find("not a JSON object"), std::string::npos);
    }
    EXPECT_EQ(sender.LinesSetAside(), 4);
    EXPECT_FALSE(fs::exists(Beside(outbox, ".1")));
}

TEST_F(OutboxSenderTest, NoKeyReachesTheRejectsFileOrTheLog) {
    // The quote, space, slash and plus make the key look different raw, escaped for JSON and
    // encoded for a URL, so hiding just one form would leave the others readable.
    const std::string key = "s3cr\"t key/+";
    Append(outbox, {"a", "b"});
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, key);
    // The answer repeats the key in those three forms. The raw one holds a bare quote, which makes
    // the body invalid JSON, so hiding the key can't depend on parsing the answer.
    const std::string echo = "{\"code\":400,\"error\":\"bad\",\"echo\":" + Engine::Json(key).dump() + ",\"raw\":\"" + key + "\",\"url\":\"s3cr%22t%20key%2F%2B\"}";
    // A batch of a and b is refused, then a alone, which sets it aside together with the answer; b
    // alone is taken. The answer thus reaches the rejects file.
    Drain(sender, [&](const auto& request, int) { return BatchIds(request) == Names{"b"} ? Success(request) : Reply(400, echo); });
    ASSERT_EQ(RejectedIds(outbox), Names{"a"});
    const std::string rejects = ReadFile(Beside(outbox, ".rejects"));
    // "s3cr" begins all three forms, and "%2F%2B" is the tail of the encoded one, in case only the
    // front was replaced.
    for (const std::string& form : {std::string("s3cr"), std::string("%2F%2B")}) {
        EXPECT_EQ(rejects.find(form), std::string::npos) << rejects;
        for (const std::string& line : m_log) EXPECT_EQ(line.find(form), std::string::npos) << line;
    }
    // Shows that the key was replaced within a kept answer, and the next check that something was
    // logged; without them, writing nothing at all would pass.
    EXPECT_NE(rejects.find("[hidden]"), std::string::npos);
    EXPECT_TRUE(Logged("Amplitude"));
}

// Rotation counts the lines of the ".1" it replaces that the sender has not finished with, by the
// journal the sender keeps: a line taken or set aside is no loss.
TEST_F(OutboxSenderTest, ARotationAfterTheSenderWorkedCountsOnlyTheLinesItHasNotFinished) {
    // The limit is 200 bytes. A line with its newline takes 29 and the torn one 6, so 10, 11, torn
    // and 12 make 93; 13 to 15 bring it to 180, and 16 would make 209, so the file is rotated
    // first. From 16 on, six lines make 174 and 22 would make 203.
    Kitwork::Analytics::JsonLinesFile file(outbox, 200);
    const auto line = [](int n) { return Engine::Json{{"insert_id", "id-" + std::to_string(n)}, {"n", n}}; };
    ASSERT_TRUE(file.Append(line(10)));
    ASSERT_TRUE(file.Append(line(11)));
    ASSERT_TRUE(file.AppendLine("{torn"));
    ASSERT_TRUE(file.Append(line(12)));
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    Drain(sender);
    ASSERT_EQ(endpoint.TakenIds(), (Names{"id-10", "id-11", "id-12"}));
    for (int n = 13; n < 17; ++n) ASSERT_TRUE(file.Append(line(n)));  // 16 moves the file to ".1"
    ASSERT_TRUE(fs::exists(file.RotatedPath()));
    // Drops what the first rotation may have logged, so the warning found below belongs to the
    // second.
    m_log.clear();
    for (int n = 17; n < 23; ++n) ASSERT_TRUE(file.Append(line(n)));  // 22 replaces ".1"
    const auto warning = std::find_if(m_log.begin(), m_log.end(), [](const std::string& l) { return l.find("rotating") != std::string::npos; });
    ASSERT_NE(warning, m_log.end()) << ::testing::PrintToString(m_log);
    // The replaced ".1" holds 10, 11, torn, 12, 13, 14 and 15. Three were taken and the torn one
    // set aside before the sender's last tick, which leaves 13, 14 and 15.
    EXPECT_NE(warning->find("with 3 lines the uploader has not taken"), std::string::npos) << *warning;
}

// --- The attribution service --------------------------------------------------------------------

void WriteAttributionLines(const fs::path& file, const Names& tokens) {
    // The lines share app, environment and device, so they need one session between them. The
    // insert_id is "id-" and the token: rejects show "id-t1" where TakenIds shows "t1".
    std::ofstream out(file, std::ios::binary | std::ios::app);
    for (const std::string& token : tokens)
        out << Engine::Json{{"s2s", 1}, {"app_token", "app"}, {"environment", "sandbox"}, {"web_uuid", "device-1"}, {"created_at_unix", 100},
                            {"insert_id", "id-" + token}, {"event_token", token}}
                   .dump()
            << "\n";
}

TEST_F(OutboxSenderTest, AttributionLinesFollowTheirDevicesSessionOneFormPostEachWithoutAnyToken) {
    {
        std::ofstream out(adjust, std::ios::binary);
        // callback_params is a string that itself contains JSON, with quotes and a space, to
        // exercise the form encoding.
        out << R"({"s2s":1,"app_token":"app","environment":"sandbox","web_uuid":"u1","created_at_unix":5,"insert_id":"i1","event_token":"tok","callback_params":"{\"a\":\"b c\"}"})"
            << "\n";
        out << R"({"s2s":1,"app_token":"app","environment":"sandbox","web_uuid":"u1","created_at_unix":6,"insert_id":"i2","source":"publisher","revenue":0.5})"
            << "\n";
        out << R"({"s2s":1,"app_token":"app","created_at_unix":7,"insert_id":"i3","event_token":"tok"})" << "\n";  // names no device
    }
    OutboxSender sender(adjust, "https://s2s.example.invalid/", OutboxSender::Format::AdjustForm);
    Drain(sender);
    // The device's session, its event and its ad revenue. The second line finds the session
    // already taken and doesn't ask for another.
    ASSERT_EQ(endpoint.taken.size(), 3u);
    EXPECT_EQ(endpoint.taken[0].url, "https://s2s.example.invalid/session");
    // The session is made from the first line that needs it, including that line's
    // created_at_unix. The base address ends in "/", which must not be doubled.
    EXPECT_EQ(endpoint.taken[0].body, "s2s=1&web_uuid=u1&app_token=app&environment=sandbox&created_at_unix=5");
    EXPECT_EQ(endpoint.taken[1].url, "https://s2s.example.invalid/event");
    // The line's fields without its insert_id, which serves the journal and isn't posted. Form
    // encoding turns the space into "+" and the braces, quotes and colon into percent codes.
    EXPECT_EQ(endpoint.taken[1].body,
              "s2s=1&app_token=app&environment=sandbox&web_uuid=u1&created_at_unix=5&event_token=tok&callback_params=%7B%22a%22%3A%22b+c%22%7D");
    EXPECT_EQ(endpoint.taken[1].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(endpoint.taken[2].url, "https://s2s.example.invalid/ad_revenue");
    EXPECT_EQ(FormField(endpoint.taken[2], "source"), "publisher");
    // The line has no such field: the sender adds it, one impression for an ad revenue line.
    EXPECT_EQ(FormField(endpoint.taken[2], "ad_impressions_count"), "1");
    for (const auto& request : endpoint.requests) {
        // No header goes along, so no authorisation token can be in one; this sender was also
        // given no key.
        EXPECT_TRUE(request.headers.empty());
        EXPECT_EQ(FormField(request, "insert_id"), "");
    }
    EXPECT_EQ(RejectedIds(adjust), Names{"i3"});
    EXPECT_EQ(JournalSent(adjust), (Names{"i1", "i2"}));
    // The session is kept: a later page sends the device's next line without it.
    {
        std::ofstream(adjust, std::ios::binary | std::ios::app)
            << R"({"s2s":1,"app_token":"app","environment":"sandbox","web_uuid":"u1","insert_id":"i4","event_token":"later"})" << "\n";
    }
    // i4 is for u1, whose session the first sender recorded in the journal. One more request,
    // straight to /event, shows that the new sender read it there.
    const std::size_t before = endpoint.requests.size();
    OutboxSender again(adjust, "https://s2s.example.invalid/", OutboxSender::Format::AdjustForm);
    Drain(again);
    ASSERT_EQ(endpoint.requests.size(), before + 1);
    EXPECT_EQ(endpoint.requests.back().url, "https://s2s.example.invalid/event");
}

// One table of the attribution service's answers to the first line (t1); t2 always goes through.
TEST_F(OutboxSenderTest, TheAttributionServicesAnswersAreTakenSetAsideOrTriedAgainAndNoLineIsPostedTwiceUnclearly) {
    struct Case {
        const char* name;
        std::vector<Engine::HttpPostReply> firstAnswers;  // to the posts of t1, in turn
        Names taken;
        Names setAside;
        // An exact count: for this service a repeated post could count an event twice, so one too
        // many is as wrong as one too few.
        int postsOfT1;
        const char* reason;  // in t1's rejects entry
        bool sessionKnown = false;  // the device's session was taken by an earlier page
    };
    // A post is repeated only after an answer that means it was not taken: 503, 429, a failed
    // fetch, or a device that needs its session first. Where the service may have it, as with an
    // empty 200, a 202 or a 504, the line is set aside instead. Amplitude's batches differ: there
    // an unclear 200 is sent again, with the insert_id in each event.
    const Case cases[] = {
        {"taken", {Reply(200, R"({"status":"OK"})")}, {"t1", "t2"}, {}, 1, ""},
        {"a 200 without the documented body may have been taken", {Reply(200, "")}, {"t2"}, {"id-t1"}, 1, "may have it"},
        {"a 202 may have been taken", {Reply(202, R"({"status":"accepted"})")}, {"t2"}, {"id-t1"}, 1, "may have it"},
        {"a 200 reporting an error", {Reply(200, R"({"error":"Event request failed: invalid token"})")}, {"t2"}, {"id-t1"}, 1, "refused"},
        {"a 400", {Reply(400, R"({"error":"Event request failed"})")}, {"t2"}, {"id-t1"}, 1, "refused"},
        {"a 504 may have been taken", {Reply(504)}, {"t2"}, {"id-t1"}, 1, "may have it"},
        {"503, 429 and a failed fetch are tried again", {Reply(503), Reply(429), Reply(0), Reply(200, R"({"status":"OK"})")}, {"t1", "t2"}, {}, 4, ""},
        {"a lost device gets its session again",
         {Reply(404, R"({"error":"Device not found"})"), Reply(200, R"({"status":"OK"})")}, {"t1", "t2"}, {}, 2, "", true},
        {"a device still lost after its session", {Reply(404, R"({"error":"Device not found"})"), Reply(404, R"({"error":"Device not found"})")},
         {"t2"}, {"id-t1"}, 2, "refused", true},
        {"a lost device whose session went just now", {Reply(404, R"({"error":"Device not found"})")}, {"t2"}, {"id-t1"}, 1, "refused"},
    };
    // Must match both the sender's own way of naming a device and the fields WriteAttributionLines
    // puts in its lines. With another key the sender would not find the session in the journal,
    // and the two `sessionKnown` cases would fail.
    const std::string deviceKey = Engine::Sha256Hex("app|sandbox|web_uuid=device-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", ".sent", ".rejects"}) fs::remove(Beside(adjust, suffix));
        endpoint.taken.clear();
        endpoint.requests.clear();
        WriteAttributionLines(adjust, {"t1", "t2"});
        if (c.sessionKnown) WriteFile(Beside(adjust, ".sent"), Engine::Json{{"session", deviceKey}}.dump() + "\n");
        int postsOfT1 = 0, sessions = 0;
        OutboxSender sender(adjust, "/collect/adjust", OutboxSender::Format::AdjustForm);
        Drain(sender, [&](const Engine::HttpPostRequest& request, int) {
            // Sessions succeed in all cases and are counted apart, so the answers in the table
            // meet t1's event posts alone.
            if (request.url.find("/session") != std::string::npos) {
                ++sessions;
                return Success(request);
            }
            if (FormField(request, "event_token") != "t1") return Success(request);
            ++postsOfT1;
            // A post beyond the listed answers gets a 500 and is still counted, so it shows up in
            // the comparison with `postsOfT1` below.
            return postsOfT1 <= static_cast<int>(c.firstAnswers.size()) ? c.firstAnswers[postsOfT1 - 1] : Reply(500, "asked again");
        });
        EXPECT_EQ(endpoint.TakenIds(), c.taken);
        EXPECT_EQ(RejectedIds(adjust), c.setAside);
        EXPECT_EQ(postsOfT1, c.postsOfT1);
        // One in each case, for different reasons: normally the session before t1, and with a
        // session known beforehand the renewal after "Device not found". A second 404 after that
        // renewal doesn't ask for a third try.
        EXPECT_EQ(sessions, 1);
        if (!c.setAside.empty()) {
            const std::vector<Engine::Json> rejects = Rejects(adjust);
            ASSERT_EQ(rejects.size(), 1u);
            EXPECT_NE(rejects[0]["reason"].get<std::string>().find(c.reason), std::string::npos) << rejects[0].dump();
            EXPECT_EQ(rejects[0]["line"]["event_token"], "t1");
        }
    }
}

TEST_F(OutboxSenderTest, AnAttributionPostCutOffByAReloadIsSetAsideNotPostedTwice) {
    WriteAttributionLines(adjust, {"t1", "t2"});
    {
        OutboxSender sender(adjust, "/collect/adjust", OutboxSender::Format::AdjustForm);
        sender.Tick(now += 1.0);
        endpoint.Answer(Success(endpoint.pending.front().request));  // the session
        // The session and the event go out one after the other: the event waits until the
        // session's reply has arrived. From here t1 is out and unanswered.
        sender.Tick(now += 1.0);
        ASSERT_EQ(endpoint.pending.size(), 1u);
        ASSERT_EQ(FormField(endpoint.pending.front().request, "event_token"), "t1");
    }  // the page goes while t1's post is out
    // The reply is lost with the page, so the callback is dropped without being called. Left in
    // the queue, it would be the first one Drain answers.
    endpoint.pending.clear();
    OutboxSender again(adjust, "/collect/adjust", OutboxSender::Format::AdjustForm);
    Drain(again);
    Names posted;
    for (const auto& request : endpoint.requests) posted.push_back(FormField(request, "event_token"));
    // The empty name is the session. t1 appears once although no answer to it came, which requires
    // that the sender noted it on disk before posting. The session isn't asked for again either.
    EXPECT_EQ(posted, (Names{"", "t1", "t2"}));
    ASSERT_EQ(RejectedIds(adjust), Names{"id-t1"});
    EXPECT_NE(Rejects(adjust)[0]["reason"].get<std::string>().find("may have it"), std::string::npos);
}

TEST_F(OutboxSenderTest, ARefusedSessionSetsItsLineAsideAndTheNextDeviceGoesOn) {
    WriteAttributionLines(adjust, {"t1"});
    {
        std::ofstream out(adjust, std::ios::binary | std::ios::app);
        // Another device, so it needs a session of its own. This line names no environment, and it
        // is sent all the same.
        out << Engine::Json{{"s2s", 1}, {"app_token", "app"}, {"web_uuid", "device-2"}, {"insert_id", "id-t2"}, {"event_token", "t2"}}.dump() << "\n";
    }
    OutboxSender sender(adjust, "/collect/adjust", OutboxSender::Format::AdjustForm);
    Drain(sender, [](const Engine::HttpPostRequest& request, int) {
        // Refuses just the session of device-1. An event post for t1 would be answered with
        // success and appear in TakenIds, so the check below also shows that no event goes out
        // without its session.
        return FormField(request, "web_uuid") == "device-1" && request.url.find("/session") != std::string::npos ? Reply(400, R"({"error":"bad device"})")
                                                                                                               : Success(request);
    });
    EXPECT_EQ(endpoint.TakenIds(), Names{"t2"});
    ASSERT_EQ(RejectedIds(adjust), Names{"id-t1"});
    EXPECT_NE(Rejects(adjust)[0]["reason"].get<std::string>().find("session"), std::string::npos);
}

// The program's senders come from the settings and send nothing while the player's analytics switch is off.
TEST_F(OutboxSenderTest, TheProgramsSenderFollowsTheSettingsAndSendsNothingWhileRecordingIsOff) {
    Engine::Json settings = DefaultSettings();
    settings["browserAmplitudeUrl"] = "/collect/amplitude";
    // Written before the module starts, so that the address is in place when the program's sender
    // is set up from the settings.
    WriteSettings(settings);
    StartAndSettle();
    Append(outbox, {"waiting"});
    // Switched off before the sender starts, so there is no frame in which it could post. The
    // waiting line keeps it from being idle: sending is held back, not given up.
    Kitwork::Analytics::AnalyticsModule::SetRecording(false);
    Kitwork::Analytics::OutboxUploader::StartIfConfigured();
    Step(30);
    EXPECT_TRUE(endpoint.requests.empty());
    EXPECT_FALSE(Kitwork::Analytics::OutboxUploader::Idle());
    Kitwork::Analytics::AnalyticsModule::SetRecording(true);
    for (int frame = 0; frame < 600 && !Kitwork::Analytics::OutboxUploader::Idle(); ++frame) {
        Step();
        // Answer runs a frame of its own, so a round can take two frames. The limit of 600 rounds
        // ends the loop if the sender never becomes idle, and the check after it reports that.
        if (!endpoint.pending.empty()) endpoint.Answer(Success(endpoint.pending.front().request));
    }
    EXPECT_TRUE(Kitwork::Analytics::OutboxUploader::Idle());
    ASSERT_FALSE(endpoint.requests.empty());
    EXPECT_EQ(endpoint.requests.front().url, "/collect/amplitude");
    const Names taken = endpoint.TakenIds();
    // Looks for the one line instead of comparing the list, because the running module may write
    // events of its own to the same outbox.
    EXPECT_NE(std::find(taken.begin(), taken.end(), "waiting"), taken.end());
    EXPECT_EQ(Engine::Json::parse(endpoint.requests.front().body)["api_key"], settings["amplitudeApiKey"]);
    // This sender belongs to the program and not to the test, so it is stopped before the
    // fixture's endpoint and data directory go.
    Kitwork::Analytics::OutboxUploader::Stop();
}

TEST(HttpPost, WithoutATransportAPostFailsInTheNextFrameNotInsideTheCall) {
    Engine::HttpPost::SetTransport({});
    ASSERT_FALSE(Engine::HttpPost::Available());
    int calls = 0;
    Engine::HttpPostReply seen;
    Engine::HttpPost::Send({"https://example.invalid/", "text/plain", {}, "x"}, [&](const Engine::HttpPostReply& reply) {
        ++calls;
        seen = reply;
    });
    // The callback must not run inside Send, so a caller can finish its own bookkeeping before the
    // reply comes, with or without a transport.
    EXPECT_EQ(calls, 0);
    Engine::Frame::Run(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    // The same shape as a failed fetch, status 0 and an error text, so callers need no separate
    // path for a platform without a transport.
    EXPECT_EQ(seen.status, 0);
    EXPECT_FALSE(seen.Accepted());
    EXPECT_FALSE(seen.error.empty());
}

TEST(HttpPost, AReplysHeadersAreFoundInAnyCase) {
    const Engine::HttpPostReply reply = Reply(429, "", {{"content-type", "application/json"}, {"retry-after", "7"}});
    EXPECT_EQ(reply.Header("Retry-After"), "7");
    EXPECT_EQ(reply.Header("CONTENT-TYPE"), "application/json");
    // The whole name has to match: "retry" is only the beginning of "retry-after" and gives "", as
    // a header that isn't there does.
    EXPECT_EQ(reply.Header("retry"), "");
}

}  // namespace
}  // namespace AnalyticsTests
