// The outbox sender of platforms that post by themselves: every whole line reaches the endpoint once,
// in order, across refused requests, restarts and rotation, in the services' formats.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/json/Json.h"
#include "engine/platform/HttpPost.h"
#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"
#include "tests/support/TempFolder.h"

namespace {

using Kitwork::Analytics::OutboxSender;

/// The endpoint's stand-in: keeps each request and answers it when the test says.
struct FakeEndpoint {
    struct Pending {
        Engine::HttpPostRequest request;
        Engine::HttpPost::Callback done;
    };
    std::deque<Pending> pending;
    std::vector<Engine::HttpPostRequest> accepted;

    FakeEndpoint() {
        Engine::HttpPost::SetTransport([this](const Engine::HttpPostRequest& request, Engine::HttpPost::Callback done) {
            pending.push_back({request, std::move(done)});
        });
    }
    ~FakeEndpoint() { Engine::HttpPost::SetTransport({}); }

    /// Answers the oldest request with `status`; the reply arrives in the next frame.
    void Answer(int status) {
        ASSERT_FALSE(pending.empty());
        Pending next = std::move(pending.front());
        pending.pop_front();
        if (status >= 200 && status < 300) accepted.push_back(next.request);
        Engine::HttpPostReply reply;
        reply.status = status;
        Engine::HttpPost::Deliver(std::move(next.done), reply);
        Engine::Frame::Run(1.0f / 60.0f);
    }

    /// The event names of every accepted Amplitude batch, in order.
    std::vector<std::string> AcceptedEvents() const {
        std::vector<std::string> names;
        for (const auto& request : accepted) {
            const Engine::Json batch = Engine::Json::parse(request.body);
            for (const auto& event : batch["events"]) names.push_back(event["event_type"].get<std::string>());
        }
        return names;
    }
};

void Append(const std::filesystem::path& file, const std::vector<std::string>& names) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    for (const std::string& name : names) out << R"({"event_type":")" << name << R"(","insert_id":")" << name << "\"}\n";
}

/// Ticks a second at a time, accepting every request, until the sender is idle.
void SendAll(OutboxSender& sender, FakeEndpoint& endpoint, double& now) {
    for (int round = 0; round < 100; ++round) {
        sender.Tick(now += 1.0);
        if (!endpoint.pending.empty()) endpoint.Answer(200);
        if (sender.Idle()) return;
    }
    FAIL() << "the sender never became idle";
}

class OutboxSenderTest : public ::testing::Test {
protected:
    TestSupport::TempFolder folder;
    std::filesystem::path outbox = folder.Path() / "amplitude.jsonl";
    FakeEndpoint endpoint;
    double now = 0.0;
};

TEST_F(OutboxSenderTest, SendsEachLineOnceInOrderAcrossARestartAndKeepsRefusedLines) {
    Append(outbox, {"a", "b", "c"});
    {
        OutboxSender sender(outbox, "https://example.invalid/2/httpapi", OutboxSender::Format::AmplitudeBatch, "key");
        sender.Tick(now += 1.0);
        ASSERT_EQ(endpoint.pending.size(), 1u);
        endpoint.Answer(503);  // refused: kept, and not asked again before the pause is over
        sender.Tick(now += 0.5);
        EXPECT_TRUE(endpoint.pending.empty());
        EXPECT_FALSE(sender.Idle());
        SendAll(sender, endpoint, now);
        EXPECT_TRUE(sender.Idle());
        EXPECT_EQ(sender.LinesSent(), 3);
        ASSERT_FALSE(endpoint.accepted.empty());
        const Engine::Json batch = Engine::Json::parse(endpoint.accepted.front().body);
        EXPECT_EQ(batch["api_key"], "key");
        EXPECT_EQ(endpoint.accepted.front().contentType, "application/json");
    }
    // A new sender (the page reloaded) starts after what was accepted; a half-written line waits.
    Append(outbox, {"d"});
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << R"({"event_type":"e")"; }
    OutboxSender again(outbox, "https://example.invalid/2/httpapi", OutboxSender::Format::AmplitudeBatch, "key");
    SendAll(again, endpoint, now);
    EXPECT_EQ(endpoint.AcceptedEvents(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(again.Idle());
    { std::ofstream(outbox, std::ios::binary | std::ios::app) << ",\"insert_id\":\"e\"}\nnot json\n"; }
    EXPECT_FALSE(again.Idle());
    SendAll(again, endpoint, now);
    EXPECT_EQ(endpoint.AcceptedEvents(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(again.LinesSkipped(), 1);
    EXPECT_TRUE(again.Idle());
}

TEST_F(OutboxSenderTest, ARotatedFileIsFinishedFromWhereItStoodThenRemoved) {
    Append(outbox, {"a", "b"});
    OutboxSender sender(outbox, "/collect", OutboxSender::Format::AmplitudeBatch, "key");
    SendAll(sender, endpoint, now);
    // The writer rotates: the file (with one line not yet sent) becomes "<name>.1", a new one starts.
    Append(outbox, {"c"});
    std::filesystem::rename(outbox, std::filesystem::path(outbox).concat(".1"));
    Append(outbox, {"d", "e"});
    SendAll(sender, endpoint, now);
    EXPECT_EQ(endpoint.AcceptedEvents(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(outbox).concat(".1")));
    EXPECT_TRUE(sender.Idle());
}

TEST_F(OutboxSenderTest, AttributionLinesGoOneFormPostEachWithoutAnyToken) {
    const auto adjust = folder.Path() / "adjust.jsonl";
    {
        std::ofstream out(adjust, std::ios::binary);
        out << R"({"s2s":1,"app_token":"app","event_token":"tok","callback_params":"{\"a\":\"b c\"}"})" << "\n";
        out << R"({"s2s":1,"app_token":"app","source":"ironsource_sdk","revenue":0.5})" << "\n";
    }
    OutboxSender sender(adjust, "https://s2s.example.invalid/", OutboxSender::Format::AdjustForm);
    SendAll(sender, endpoint, now);
    ASSERT_EQ(endpoint.accepted.size(), 2u);
    EXPECT_EQ(endpoint.accepted[0].url, "https://s2s.example.invalid/event");
    EXPECT_EQ(endpoint.accepted[0].body, "s2s=1&app_token=app&event_token=tok&callback_params=%7B%22a%22%3A%22b+c%22%7D");
    EXPECT_EQ(endpoint.accepted[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(endpoint.accepted[1].url, "https://s2s.example.invalid/ad_revenue");
    for (const auto& request : endpoint.accepted) EXPECT_TRUE(request.headers.empty());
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
    EXPECT_EQ(calls, 0);
    Engine::Frame::Run(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.status, 0);
    EXPECT_FALSE(seen.Accepted());
    EXPECT_FALSE(seen.error.empty());
}

}  // namespace
