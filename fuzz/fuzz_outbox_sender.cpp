// Fuzz target for the browser's outbox sender: the outbox, its rotated ".1", the upload journal
// ("<name>.sent") and the rejects file as stored (any bytes), and the endpoint's answers. The input is
// cut at "\n~~\n" into those five parts; each line of the last is one answer ("<status> <body>").
// Once the scripted answers are used up every request is answered with the documented success, and
// then the sender finishes: every whole line of the outbox is taken or set aside, and none is taken
// twice.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/json/Json.h"
#include "engine/platform/HttpPost.h"
#include "fuzz/FuzzSupport.h"
#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"
#include "packages/analytics/Runtime/Core/Adapters/UploadJournal.h"

using namespace Kitwork::Analytics;
namespace fs = std::filesystem;

namespace {

// Set once at start-up, emptied before each input and removed at exit.
fs::path g_folder;

// Cuts at the first four separators at most; later ones stay inside the fifth part. Missing parts
// become empty strings, so the caller can index 0 to 4 without a check: "a\n~~\nb" gives "a", "b"
// and three empty parts.
std::vector<std::string> Parts(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t at; parts.size() < 4 && (at = text.find("\n~~\n")) != std::string_view::npos; text.remove_prefix(at + 4))
        parts.emplace_back(text.substr(0, at));
    parts.emplace_back(text);
    parts.resize(5);
    return parts;
}

// The stream closes on return, so the bytes are in the file before a reader opens it.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Empty lines count as answers too, with status 0 and no body. The cap of 64 stays well under the
// 200 rounds the caller allows at the least.
std::vector<Engine::HttpPostReply> Answers(const std::string& script) {
    std::vector<Engine::HttpPostReply> answers;
    std::size_t start = 0;
    while (start < script.size() && answers.size() < 64) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(start, end - start);
        start = end + 1;
        Engine::HttpPostReply reply;
        // Keeps the status between 0 and 999 together with the check below: "503 busy" gives 503,
        // "1200 x" gives 200, "-5" ends as 0, and a line without a leading number gives 0.
        reply.status = std::atoi(line.c_str()) % 1000;
        // Only the first space splits the line, so a body may hold spaces of its own.
        if (const auto space = line.find(' '); space != std::string::npos) reply.body = line.substr(space + 1);
        if (reply.status < 0) reply.status = 0;
        answers.push_back(reply);
    }
    return answers;
}

// The content type tells the two forms apart. A JSON batch is answered with the number of events
// it carried, so the reply depends on the request and has to be built for each one.
Engine::HttpPostReply Success(const Engine::HttpPostRequest& request) {
    Engine::HttpPostReply reply;
    reply.status = 200;
    if (request.contentType == "application/json") {
        // With exceptions off, a bad body parses to a discarded value, which is not an object and
        // so counts as 0 events.
        const Engine::Json batch = Engine::Json::parse(request.body, nullptr, false);
        const std::size_t events = batch.is_object() && batch.contains("events") ? batch["events"].size() : 0;
        reply.body = Engine::Json{{"code", 200}, {"events_ingested", events}}.dump();
    } else {
        reply.body = R"({"status":"OK"})";
    }
    return reply;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/dustwain-fuzz-outbox-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    FuzzSupport::Check(made != nullptr, "no scratch folder");
    g_folder = made;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;
    const std::vector<std::string> parts = Parts(FuzzSupport::Text(data, size));
    // The input's length picks the format and the sender's last argument, so no input bytes are
    // spent on them: 10 bytes give the Amplitude form and 1 + 10 % 7 = 4, 11 bytes the Adjust form
    // and 5.
    const bool amplitude = size % 2 == 0;
    const fs::path outbox = g_folder / (amplitude ? "amplitude.jsonl" : "adjust.jsonl");
    std::error_code ec;
    // Leftovers of the previous input would otherwise change this one's result.
    for (const auto& entry : fs::directory_iterator(g_folder, ec)) fs::remove(entry.path(), ec);
    Write(outbox, parts[0]);
    Write(fs::path(outbox).concat(".1"), parts[1]);
    Write(fs::path(outbox).concat(".sent"), parts[2]);
    Write(fs::path(outbox).concat(".rejects"), parts[3]);

    // The lines there are now: of the older file (taken whole, as it is never written again) and of the
    // current one.
    std::vector<std::string> olderIds, ids;
    // The ids are collected before the sender runs, because it may remove the older file.
    for (const std::string& line : ReadWholeLines(fs::path(outbox).concat(".1"), nullptr, true))
        if (!OutboxLineText(line).empty()) olderIds.push_back(OutboxLineId(line));
    for (const std::string& line : ReadWholeLines(outbox))
        if (!OutboxLineText(line).empty()) ids.push_back(OutboxLineId(line));

    std::vector<Engine::HttpPostReply> script = Answers(parts[4]);
    std::size_t scripted = 0;
    std::vector<Engine::HttpPostRequest> pending;
    std::vector<Engine::HttpPost::Callback> callbacks;
    std::multiset<std::string> taken;
    // Requests are only queued here and answered by the loop below, so no reply arrives while the
    // sender is still inside Tick.
    Engine::HttpPost::SetTransport([&](const Engine::HttpPostRequest& request, Engine::HttpPost::Callback done) {
        pending.push_back(request);
        callbacks.push_back(std::move(done));
    });
    {
        OutboxSender sender(outbox, "/collect", amplitude ? OutboxSender::Format::AmplitudeBatch : OutboxSender::Format::AdjustForm, "key", 1 + size % 7);
        double now = 0.0;
        // The bound grows with the lines to send: 10 lines give 200 + 80 = 280 rounds. A sender
        // that never settles ends the loop this way and fails the Idle check after it.
        const int rounds = 200 + 8 * static_cast<int>(ids.size() + olderIds.size());
        int round = 0;
        // Being idle is not enough to stop while scripted answers remain.
        for (; round < rounds && !(scripted >= script.size() && sender.Idle()); ++round) {
            // The clock is simulated, so each round moves 61 seconds on without waiting.
            sender.Tick(now += 61.0);  // past any pause
            if (pending.empty()) continue;
            const Engine::HttpPostRequest request = pending.back();
            Engine::HttpPost::Callback done = std::move(callbacks.back());
            // The queues are emptied before the reply is delivered, so a request made in response
            // is kept for the next round.
            pending.clear();
            callbacks.clear();
            const Engine::HttpPostReply reply = scripted < script.size() ? script[scripted++] : Success(request);
            // Only a reply equal to the documented success counts as taken; a scripted 200 with
            // another body does not.
            if (reply.status == 200 && reply.body == Success(request).body) {
                if (amplitude) {
                    const Engine::Json batch = Engine::Json::parse(request.body, nullptr, false);
                    FuzzSupport::Check(batch.is_object() && batch.contains("events"), "a batch that is not Amplitude's form");
                    for (const Engine::Json& event : batch["events"])
                        if (event.is_object() && event.contains("insert_id") && event["insert_id"].is_string() && event["insert_id"] != "")
                            taken.insert(event["insert_id"].get<std::string>());
                }
            }
            Engine::HttpPost::Deliver(std::move(done), reply);
            Engine::Frame::Run(1.0f / 60.0f);
        }
        FuzzSupport::Check(sender.Idle(), "the sender did not finish with every request answered as taken");
    }
    // The transport holds references to locals of this call, so it must be replaced before they go
    // out of scope.
    Engine::HttpPost::SetTransport({});

    // A finished older file is removed, and its ids leave the journal with it.
    const UploadJournal journal(outbox);
    for (const std::string& id : ids) FuzzSupport::Check(journal.Finished(id), "a line neither taken nor set aside");
    if (fs::exists(fs::path(outbox).concat(".1")))
        for (const std::string& id : olderIds) FuzzSupport::Check(journal.Finished(id), "a line of the older file neither taken nor set aside");
    // The multiset keeps repeats, so an id accepted in two batches, or twice in one, has a count
    // of 2. It is filled for the Amplitude form only.
    for (const std::string& id : taken) FuzzSupport::Check(taken.count(id) == 1, "a line taken twice");
    return 0;
}
