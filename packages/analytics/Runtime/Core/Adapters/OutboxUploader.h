#pragma once
// Sends the service clients' outboxes (amplitude.jsonl, adjust.jsonl) from the program itself, on a
// platform that can post (a browser, through Engine::HttpPost), to the endpoints the module's settings
// name (browserAmplitudeUrl, browserAdjustUrl; none by default). A desktop leaves this to
// tools/upload-outbox; both send in the same formats and keep the same journal beside each outbox
// (UploadJournal: "<name>.sent", the ids of the lines taken, and "<name>.rejects", the lines set aside).
//
// - One request at a time, in order: the older file ("<name>.1", left by rotation) first, then the
//   current one; only whole lines. A line is known by its insert_id (else the digest of its text), so
//   it goes out once across reloads and rotation, and stays until the endpoint acknowledges it.
// - Amplitude: batches of at most `batchLines` events (1 to 1,999) and under 1,000,000 bytes, the lines
//   as they stand under {"api_key", "events"}. Taken only on the documented body {"code": 200,
//   "events_ingested": N}; another 200 is sent again (the service drops copies by insert_id). A 413
//   halves the batch; a 400 naming events sets only those aside, else the batch is halved until the bad
//   line is alone and set aside; a line too large for any upload is set aside.
// - The attribution service (one form post a line, to <url>/event or <url>/ad_revenue, never with a
//   token): each device's <url>/session first, once; taken only on {"status": "OK"}. It keeps no record
//   of copies, so a line is journaled as "trying" before its post, and a post that may have reached it
//   without a clear answer (a 200 without the documented body, a 504, a page closed meanwhile) is set
//   aside rather than posted twice. A 404 "device not found" sends the session again and tries once more.
// - Set aside for good, with the reason and the service's answer (keys blanked): permanent refusals
//   (400, 404, ... ) and lines that are not JSON objects (torn by a crash). Tried again later, with
//   growing pauses (Retry-After honoured, at most 60 s): 408, 429, 5xx and failed fetches. A refused key
//   or a wrong address (401, 403, a redirect, Amplitude's 404) sets nothing aside: everything waits.
// - Nothing is sent while the module's recording is off (the player's analytics switch).
//
// The endpoint must let the page read its answer (CORS: allow the page's origin, and expose
// Retry-After), since only the documented body counts as taken.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/json/Json.h"
#include "packages/analytics/Runtime/Core/Adapters/UploadJournal.h"

namespace Engine {
struct HttpPostReply;
}

namespace Kitwork::Analytics {

/// One outbox and where its lines go.
class OutboxSender {
public:
    /// How the lines are posted.
    enum class Format { AmplitudeBatch, AdjustForm };

    /// Sends `outbox`'s lines to `url` in `format` (`apiKey`: Amplitude's key, added to each batch), at
    /// most `batchLines` events an Amplitude batch (kept within 1..kMaxBatchEvents).
    OutboxSender(std::filesystem::path outbox, std::string url, Format format, std::string apiKey = {}, int batchLines = kBatchLines);
    ~OutboxSender();
    OutboxSender(const OutboxSender&) = delete;
    OutboxSender& operator=(const OutboxSender&) = delete;

    /// Sends the next request when none is on its way and the pause after a failure is over.
    void Tick(double nowSeconds);
    /// True when no request is on its way and every whole line was taken or set aside.
    bool Idle() const;
    /// Lines the endpoint took since the start.
    std::int64_t LinesSent() const { return m_sent; }
    /// Lines set aside since the start (refused, too large, torn, or perhaps taken already).
    std::int64_t LinesSetAside() const { return m_setAside; }

    /// Events per Amplitude batch by default.
    static constexpr int kBatchLines = 100;
    /// Amplitude refuses a batch of 2,000 events or of 1,000,000 bytes or more.
    static constexpr int kMaxBatchEvents = 1999;
    static constexpr std::int64_t kMaxBatchBytes = 1'000'000;
    /// The longest pause before trying again.
    static constexpr double kLongestPauseSeconds = 60.0;

private:
    /// What a file looked like when it was last read: a change of any of these reads it again.
    struct Snapshot {
        bool exists = false;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const Snapshot& other) const {
            return exists == other.exists && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
        }
    };
    struct Line {
        std::string text;
        std::string id;
    };
    /// How far one file was read, known by its first line (the current file keeps it when it becomes ".1").
    struct FileScan {
        Snapshot snapshot;
        std::string firstLine;
        std::int64_t scanned = 0;      // bytes of the lines read
        std::string lastLine;          // the bytes of the last line read, its newline included
        std::vector<std::string> ids;  // every line's id, for compacting the journal
        std::deque<Line> open;         // lines neither taken nor set aside, in order
    };
    /// The request on its way.
    struct Request {
        enum class Kind { Batch, Session, Line } kind = Kind::Batch;
        std::vector<Line> lines;
        std::string deviceKey;
        std::string endpoint;
    };
    enum class Verdict { Taken, Retry, Unclear, TooLarge, Refused, DeviceUnknown, Credentials, Address };

    static Snapshot SnapshotOf(const std::filesystem::path& path);
    static bool EndsAt(const std::filesystem::path& path, std::int64_t offset, const std::string& bytes);
    static bool HasNewline(const std::filesystem::path& path, std::int64_t from, std::int64_t to);
    void Start();
    void Refresh();
    FileScan Scan(const std::filesystem::path& path, const Snapshot& snapshot, bool older, FileScan& same, FileScan& other);
    void DropFinished();
    void SendBatch();
    bool SendAttribution();
    void Post(const std::string& url, const std::string& contentType, std::string body);
    void OnReply(const Engine::HttpPostReply& reply);
    void OnBatchReply(const Engine::HttpPostReply& reply, Verdict verdict);
    void OnAttributionReply(const Engine::HttpPostReply& reply, Verdict verdict);
    void SetAside(const Line& line, const std::string& reason, int status = 0, const std::string& answer = {});
    void PauseAfter(const Engine::HttpPostReply& reply, Verdict verdict);
    void Warn(const std::string& what, const Engine::HttpPostReply& reply) const;
    std::string Answer(const Engine::HttpPostReply& reply, std::size_t limit) const;
    const std::filesystem::path& RotatedPath() const;

    std::filesystem::path m_outbox;
    std::string m_url;
    Format m_format;
    std::string m_apiKey;
    int m_batchLines;
    std::filesystem::path m_rotatedPath;
    UploadJournal m_journal;
    FileScan m_rotated, m_current;
    bool m_started = false;
    bool m_waiting = false;
    Request m_request;
    std::deque<int> m_splits;  // sizes the next batches must keep to, after a batch was split
    std::unordered_set<std::string> m_sessionsThisRun;
    std::string m_sessionAgainFor;  // a line the service did not know the device of: its session goes again
    double m_now = 0.0;
    double m_retryAt = 0.0;
    double m_pause = 0.0;
    std::int64_t m_sent = 0;
    std::int64_t m_setAside = 0;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);  // a reply after the sender went finds it expired
};

/// The program's senders, from the module's settings.
class OutboxUploader {
public:
    /// Starts a sender for each outbox whose endpoint the settings name, when the platform can post
    /// and there is a data folder; otherwise nothing. Call once the module's settings are loaded.
    static void StartIfConfigured();
    /// True when every started sender is idle (also when none was started).
    static bool Idle();
    /// Lines accepted by the endpoints since the start.
    static std::int64_t LinesSent();
    /// Stops and forgets the senders (tests).
    static void Stop();
};

}  // namespace Kitwork::Analytics
