/*
 * Sends the lines of an outbox file over HTTP and records in a journal what became of them, so a
 * line that was taken or set aside is not sent again. A per-frame Tick rereads the outbox and its
 * rotated ".1" file when their snapshots change, queues the open lines in file order and posts one
 * request at a time per sender. The answer is turned into a verdict, which marks lines sent, sets
 * them aside, splits a batch or starts a pause. Batch format packs many events into one JSON body
 * and relies on the service to drop copies. Form format posts single lines, the device's session
 * first, and marks a line before its post because copies would count twice. The free-standing part
 * at the end owns the senders and ties them to the end of the frame.
 */
#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/Frame.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Sha256.h"
#include "engine/core/StoredDataChanges.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpPost.h"
#include "packages/analytics/Runtime/Core/Adapters/AmplitudeClient.h"
#include "packages/analytics/Runtime/Core/Adapters/DesktopAdjustClient.h"
#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"

namespace Kitwork::Analytics {
namespace {

namespace fs = std::filesystem;

/// The first pause after a failed request; it doubles up to the longest.
constexpr double kFirstPauseSeconds = 2.0;
/// Journal records appended before it is rewritten with only what the files still hold.
constexpr std::size_t kRecordsBeforeCompaction = 500;
/// How much of an answer a rejects entry keeps, and a message shows.
constexpr std::size_t kAnswerKept = 2000;
constexpr std::size_t kAnswerShown = 300;
/// The device identifiers of the attribution service's server-to-server API, in the order one is chosen.
constexpr const char* kDeviceKeys[] = {"gps_adid", "idfa", "adid", "android_id", "fire_adid", "oaid", "idfv", "web_uuid"};

/// A form field's value: strings as they are, other JSON values as their text.
std::string FormValue(const Engine::Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Form-encodes byte by byte, so a UTF-8 character becomes one escape per byte: "a b+é" gives
// "a+b%2B%C3%A9". The loop variable is unsigned because a negative char would index outside the
// hex table.
std::string FormEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

/// `text` percent-encoded with a space as %20 (how a URL carries it), for blanking a key in that form.
std::string PercentEncode(const std::string& text) {
    // A literal plus is already "%2B" after FormEncode, so a '+' still in the text can only stand
    // for a space.
    std::string encoded = FormEncode(text);
    std::string out;
    for (const char c : encoded) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

// Fields keep the order given: ("s2s", "1") and ("idfa", "X") give "s2s=1&idfa=X". No fields give
// an empty body.
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += FormEncode(key) + "=" + FormEncode(value);
    }
    return body;
}

// The path brings its own leading slash, so one trailing slash of the base is dropped: "base/" and
// "base" both give "base/event".
std::string Joined(const std::string& base, const char* path) {
    if (!base.empty() && base.back() == '/') return base.substr(0, base.size() - 1) + path;
    return base + path;
}

/// The reply's body as a JSON object, or null.
Engine::Json BodyObject(const Engine::HttpPostReply& reply) {
    // Parsing runs without exceptions. Text that is no JSON, and JSON that is an array or a plain
    // value, both end up as null, so callers test is_object() before they look up a field.
    Engine::Json body = Engine::Json::parse(reply.body, nullptr, false);
    return body.is_object() ? body : Engine::Json();
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which bytes above 127 can be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// Retry-After in seconds (a non-negative number), or a negative value when the reply names none.
double RetryAfterSeconds(const Engine::HttpPostReply& reply) {
    const std::string text = reply.Header("retry-after");
    if (text.empty()) return -1.0;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // The whole text must be one number: "120" gives 120, while the date form of the header or
    // "120s" gives -1 and leaves the wait to the caller's own pause. The finite check is there
    // because strtod also accepts "inf" and "nan".
    if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0) return -1.0;
    return seconds;
}

/// The device a line names, as (field, value); empty when it names none.
std::pair<std::string, std::string> DeviceOf(const Engine::Json& item) {
    // The first key in list order with a non-empty string wins, so a line with both "idfa" and
    // "adid" is sent under "idfa". A number or null under a key is passed over.
    for (const char* key : kDeviceKeys) {
        const auto found = item.find(key);
        if (found != item.end() && found->is_string() && !found->get_ref<const std::string&>().empty()) return {key, found->get<std::string>()};
    }
    return {};
}

// A missing field reads as an empty string, the same as a field that holds one.
std::string FieldText(const Engine::Json& item, const char* key) {
    const auto found = item.find(key);
    return found == item.end() ? std::string() : FormValue(*found);
}

/// The name the journal keeps a device's session under (the same as tools/upload-outbox's).
std::string DeviceKey(const Engine::Json& item, const std::pair<std::string, std::string>& device) {
    // App token and environment are part of the hash, so one device has a separate session for
    // each pair of them. A change to this layout would make the stored sessions unrecognisable and
    // send them all again.
    return Engine::Sha256Hex(FieldText(item, "app_token") + "|" + FieldText(item, "environment") + "|" + device.first + "=" + device.second);
}

/// A JSON value that says something: not null, false, 0, "" or empty.
bool Truthy(const Engine::Json& value) {
    // For text only emptiness counts, so the strings "0" and "false" are truthy. Arrays and
    // objects reach the last line and count when they have an element.
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    return !value.empty();
}

/// Attribution lines set aside or skipped in one frame at most, so a damaged file cannot stall one.
constexpr int kStepsPerTick = 64;

}  // namespace

// The rotated path and the journal are built from m_outbox because the parameter has been moved
// from. Members initialise in declaration order, so m_outbox must stay declared ahead of both. The
// clamp keeps a batch at one line or more, without which SendBatch could not make progress.
OutboxSender::OutboxSender(fs::path outbox, std::string url, Format format, std::string apiKey, int batchLines)
    : m_outbox(std::move(outbox)),
      m_url(std::move(url)),
      m_format(format),
      m_apiKey(std::move(apiKey)),
      m_batchLines(std::clamp(batchLines, 1, kMaxBatchEvents)),
      m_rotatedPath(fs::path(m_outbox).concat(".1")),
      m_journal(m_outbox) {}

OutboxSender::~OutboxSender() = default;

const fs::path& OutboxSender::RotatedPath() const { return m_rotatedPath; }

// --- Reading the outbox -------------------------------------------------------------------------

OutboxSender::Snapshot OutboxSender::SnapshotOf(const fs::path& path) {
    Snapshot snapshot;
    struct stat info{};
    // lstat looks at the link itself, so a symbolic link counts as no file, in line with the
    // O_NOFOLLOW opens further down.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return snapshot;
    snapshot.exists = true;
    snapshot.inode = static_cast<std::uint64_t>(info.st_ino);
    snapshot.size = static_cast<std::int64_t>(info.st_size);
    // Nanoseconds let a rewrite that leaves inode and size unchanged still show as a change: 2 s
    // and 5 ns become 2000000005.
    snapshot.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return snapshot;
}

// Runs once, from the first Tick that is neither waiting nor pausing. An older offset record is
// adopted before Refresh because Scan asks the journal which lines are finished; scanned earlier,
// lines the old uploader had sent would be queued again.
void OutboxSender::Start() {
    m_started = true;
    const bool older = m_journal.Older().kind != UploadJournal::OffsetRecord::Kind::None;
    if (older) {
        std::vector<fs::path> files;
        // The rotated file is listed first because its lines are older than those in the current
        // file.
        for (const fs::path& file : {RotatedPath(), m_outbox})
            if (fs::is_regular_file(fs::symlink_status(file))) files.push_back(file);
        m_journal.AdoptOlderRecord(files);
    }
    Refresh();
    if (older) {
        // The older record is replaced by a journal now, so it is read only once.
        std::unordered_set<std::string> present(m_rotated.ids.begin(), m_rotated.ids.end());
        present.insert(m_current.ids.begin(), m_current.ids.end());
        m_journal.Compact(present);
    }
}

// Reads what was added to a file since an earlier scan and sorts its lines into finished, set
// aside and open. `older` marks the ".1" file, which gets no more lines. `same` and `other` are
// the previous scans of this path and of its sibling; the one that matches is moved from and
// emptied.
OutboxSender::FileScan OutboxSender::Scan(const fs::path& path, const Snapshot& snapshot, bool older, FileScan& same, FileScan& other) {
    FileScan scan;
    if (snapshot.exists) {
        const std::string firstLine = ReadFirstLine(path);
        // The same file as before (or the current file, now rotated to ".1") goes on where it stood,
        // unless the line it stood after is gone (a file cut back and written again).
        for (FileScan* before : {&same, &other}) {
            // Progress is kept only when the first line matches, the file is at least as long as
            // what was read, and the last line read still ends at that offset. A file read to 900
            // and now 1500 long is read from 900 on; one cut to 700 is read from 0.
            if (!firstLine.empty() && before->firstLine == firstLine && before->scanned <= snapshot.size &&
                EndsAt(path, before->scanned, before->lastLine)) {
                scan = std::move(*before);
                *before = FileScan();
                // The emptied scan cannot match again, so the second Scan in a Refresh does not
                // pick up progress the first has already taken.
                break;
            }
        }
        scan.firstLine = firstLine;
    }
    scan.snapshot = snapshot;
    if (!snapshot.exists || scan.scanned >= snapshot.size) return scan;

    std::string data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        // The read stops at the size in the snapshot. Bytes appended since then make the next
        // snapshot differ and are read by that Refresh.
        data.resize(static_cast<std::size_t>(snapshot.size - scan.scanned));
        std::size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = ::pread(fd, data.data() + got, data.size() - got, static_cast<off_t>(scan.scanned + static_cast<std::int64_t>(got)));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // A short read keeps only what arrived, and scanned advances only over lines found in it.
        // DropFinished compares scanned with the file size, so a partly read ".1" is not deleted.
        data.resize(got);
        ::close(fd);
    }
    // Only whole lines; an older file is never written again, so a last line without its newline is
    // taken as it stands (and set aside, as it cannot be a whole object).
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t stop = data.find('\n', start);
        if (stop == std::string::npos) {
            // In the current file the unfinished tail is left unscanned for the next pass. With
            // "A\nB" scanned grows by 2 and stays before B; in the older file it grows by 3 and B
            // is taken.
            if (!older) break;
            stop = data.size();
        }
        const std::string_view raw(data.data() + start, stop - start);
        // The newline is kept in lastLine when there is one, because scanned advances by this
        // length and EndsAt later compares these exact bytes.
        scan.lastLine.assign(data, start, stop - start + (stop < data.size() ? 1 : 0));
        start = std::min(stop + 1, data.size());
        scan.scanned += static_cast<std::int64_t>(scan.lastLine.size());
        const std::string_view text = OutboxLineText(raw);
        if (text.empty()) continue;
        bool isObject = false;
        Line line{std::string(text), OutboxLineId(text, &isObject)};
        // The id is noted even for a finished line. Compaction keeps records by these ids, and a
        // line still in the file whose record was dropped would be sent again.
        scan.ids.push_back(line.id);
        if (m_journal.Finished(line.id)) continue;
        // Scans run only while no request is waiting, so a mark met here belongs to a post whose
        // answer was never handled. Batches set no such mark.
        if (m_format == Format::AdjustForm && m_journal.Trying(line.id)) {
            SetAside(line, "the upload stopped while this line was posted: the service may have it, and it keeps no record of copies, so it is not posted again");
            continue;
        }
        // This comes after the Finished test, so a torn line already set aside is not reported
        // again when the file is read from the start.
        if (!isObject) {
            SetAside(line, "not a JSON object (a line torn by a crash)");
            AnalyticsLog::Warning("set aside a line of " + path.filename().string() + " that is not a JSON object (in " +
                                  path.filename().string() + ".rejects)");
            continue;
        }
        scan.open.push_back(std::move(line));
    }
    return scan;
}

// An unchanged pair of snapshots costs two lstat calls and ends here, as in most frames. When
// either file changes both are scanned, because a rotation turns the current file into ".1": the
// new rotated scan then takes over the old current one through `other`, and the fresh file starts
// from zero.
void OutboxSender::Refresh() {
    const Snapshot rotated = SnapshotOf(RotatedPath()), current = SnapshotOf(m_outbox);
    if (rotated == m_rotated.snapshot && current == m_current.snapshot) return;
    FileScan oldRotated = std::move(m_rotated), oldCurrent = std::move(m_current);
    m_rotated = Scan(RotatedPath(), rotated, true, oldRotated, oldCurrent);
    m_current = Scan(m_outbox, current, false, oldCurrent, oldRotated);
    DropFinished();
}

// Finished lines leave from the front only. With A, B and C open and B set aside, B stays queued
// until A is done, which is why both send methods test Finished again.
void OutboxSender::DropFinished() {
    for (FileScan* scan : {&m_rotated, &m_current})
        while (!scan->open.empty() && m_journal.Finished(scan->open.front().id)) scan->open.pop_front();
    bool compact = m_journal.RecordsSinceCompaction() >= kRecordsBeforeCompaction;
    // The older file is deleted only once its lines are settled and its bytes were read to the
    // end. The current file is left in place, since lines are still appended to it.
    if (m_rotated.snapshot.exists && m_rotated.open.empty() && m_rotated.scanned >= m_rotated.snapshot.size) {
        // Every line of the older file was taken or set aside: it goes.
        std::error_code ec;
        fs::remove(RotatedPath(), ec);
        if (!ec) {
            // An empty scan equals the snapshot of a missing file, so the deletion does not look
            // like a change to the next Refresh.
            m_rotated = FileScan();
            compact = true;
            Engine::StoredDataChanges::Notify();
        }
    }
    if (compact) {
        // The ids are gathered after the removal above, so records of the deleted file's lines can
        // go unless the current file holds the same line.
        std::unordered_set<std::string> present(m_rotated.ids.begin(), m_rotated.ids.end());
        present.insert(m_current.ids.begin(), m_current.ids.end());
        m_journal.Compact(present);
    }
}

// --- Sending ------------------------------------------------------------------------------------

void OutboxSender::Tick(double nowSeconds) {
    // Kept even while a request waits, because the reply handler has no clock argument and
    // PauseAfter counts from this value.
    m_now = nowSeconds;
    if (m_waiting || nowSeconds < m_retryAt) return;
    if (!m_started) Start();
    Refresh();
    if (m_rotated.open.empty() && m_current.open.empty()) return;  // nothing new: the usual frame
    if (m_format == Format::AmplitudeBatch) {
        SendBatch();
        return;
    }
    // SendAttribution returns true only when it set a line aside without posting, so the loop
    // skips a run of bad lines and stops at the first post. What is left after the step limit
    // waits for the next frame.
    for (int step = 0; step < kStepsPerTick && !m_waiting && SendAttribution(); ++step) {
    }
}

// Callers fill m_request first, because OnReply reads it. The waiting flag goes up before Send: a
// reply that arrived inside the call would otherwise have its reset overwritten, and the sender
// would wait for good.
void OutboxSender::Post(const std::string& url, const std::string& contentType, std::string body) {
    m_waiting = true;
    Engine::HttpPostRequest request{url, contentType, {}, std::move(body)};
    // The callback holds a raw `this`, so it first checks the weak pointer to a member of the
    // sender. Once the sender is destroyed the pointer has expired and the reply is dropped.
    Engine::HttpPost::Send(request, [this, life = std::weak_ptr<int>(m_life)](const Engine::HttpPostReply& reply) {
        if (life.expired()) return;
        OnReply(reply);
    });
}

// Packs open lines, oldest file first, until the line limit or the byte limit is reached. Nothing
// is marked before the post: a run that ends before the answer sends the same events again.
void OutboxSender::SendBatch() {
    // Dumping the key as JSON escapes quotes and backslashes in it, so the body assembled by hand
    // stays valid.
    const std::string keyText = Engine::Json(m_apiKey).dump();
    const std::string head = "{\"api_key\":" + keyText + ",\"events\":[";
    // The 2 stands for the closing "]}". With a 40-byte head the count starts at 42; lines of 100
    // and 200 bytes bring it to 142 and then 343, the last step including one comma.
    const std::int64_t overhead = static_cast<std::int64_t>(head.size() + 2);
    // After a refusal the front of m_splits gives the size of the next batch, so the lines just
    // refused are retried in smaller groups before normal batches resume.
    const int limit = m_splits.empty() ? m_batchLines : std::min(m_splits.front(), m_batchLines);
    Request request;
    request.kind = Request::Kind::Batch;
    std::int64_t bytes = overhead;
    std::unordered_set<std::string> inBatch;
    bool setAside = false, full = false;
    for (FileScan* scan : {&m_rotated, &m_current}) {
        for (const Line& line : scan->open) {
            // The break leaves only the inner loop. `full` carries over, so when ".1" has filled
            // the batch the current file's loop stops at its first line and no newer, smaller line
            // slips in ahead.
            if ((full = full || static_cast<int>(request.lines.size()) >= limit)) break;
            // Two lines with the same id go out once per batch, and marking that id sent settles
            // both.
            if (m_journal.Finished(line.id) || inBatch.count(line.id)) continue;
            const auto size = static_cast<std::int64_t>(line.text.size());
            // A line that reaches the limit even alone would block the queue for good, so it is
            // set aside and the loop goes on with the next.
            if (overhead + size >= kMaxBatchBytes) {
                SetAside(line, "larger than one upload may be (" + std::to_string(size) + " bytes)");
                setAside = true;
                continue;
            }
            const std::int64_t grown = bytes + size + (request.lines.empty() ? 0 : 1);
            if ((full = grown >= kMaxBatchBytes)) break;
            bytes = grown;
            inBatch.insert(line.id);
            request.lines.push_back(line);
        }
    }
    // Dropping waits until the loops are over, because popping from the queue would invalidate
    // their iterators.
    if (setAside) DropFinished();
    if (request.lines.empty()) return;
    std::string body = head;
    for (std::size_t i = 0; i < request.lines.size(); ++i) {
        if (i) body.push_back(',');
        body += request.lines[i].text;
    }
    body += "]}";
    m_request = std::move(request);
    Post(m_url, "application/json", std::move(body));
}

// Handles the oldest unfinished line. The result tells Tick whether to go on at once: true after
// setting a line aside, false when a request went out, nothing is open or the journal could not be
// marked.
bool OutboxSender::SendAttribution() {
    const Line* next = nullptr;
    for (FileScan* scan : {&m_rotated, &m_current}) {
        for (const Line& line : scan->open)
            if (!m_journal.Finished(line.id)) {
                next = &line;
                break;
            }
        if (next) break;
    }
    if (!next) return false;
    // A copy, because DropFinished can pop the queue entry that `next` points to.
    const Line line = *next;
    const Engine::Json item = OutboxLineObject(line.text);
    const auto device = DeviceOf(item);
    const bool isEvent = item.contains("event_token");
    // An event token takes precedence: a line with both "event_token" and "source" goes to the
    // event endpoint.
    const bool isRevenue = !isEvent && item.contains("source");
    if (!isEvent && !isRevenue) {
        SetAside(line, "neither an event (event_token) nor ad revenue (source)");
        DropFinished();
        return true;
    }
    if (device.first.empty()) {
        SetAside(line, "names no device");
        DropFinished();
        return true;
    }
    Request request;
    request.lines.push_back(line);
    request.deviceKey = DeviceKey(item, device);
    // True when this line came back with an unknown device and no session for that device was
    // taken in this run. It overrides the journal's record, which still says the session exists.
    const bool sessionAgain = m_sessionAgainFor == line.id && !m_sessionsThisRun.count(request.deviceKey);
    if (!m_journal.HasSession(request.deviceKey) || sessionAgain) {
        // The service learns of a device from its session: that goes first.
        std::vector<std::pair<std::string, std::string>> fields{{"s2s", "1"}, device};
        for (const char* key : {"app_token", "environment", "created_at_unix"})
            if (item.contains(key)) fields.emplace_back(key, FormValue(item[key]));
        request.kind = Request::Kind::Session;
        request.endpoint = "/session";
        m_request = std::move(request);
        Post(Joined(m_url, "/session"), "application/x-www-form-urlencoded", FormBody(fields));
        // The line itself stays open and unmarked. A later Tick finds it at the same place and
        // posts it once the session is recorded.
        return false;
    }
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& [key, value] : item.items())
        if (key != "insert_id") fields.emplace_back(key, FormValue(value));
    if (isRevenue) {
        // The server-to-server ad revenue endpoint takes revenue the publisher reports.
        bool counted = false;
        // A count the line already carries is kept; without one the line stands for a single
        // impression.
        for (auto& [key, value] : fields) {
            if (key == "source") value = "publisher";
            counted = counted || key == "ad_impressions_count";
        }
        if (!counted) fields.emplace_back("ad_impressions_count", "1");
    }
    request.kind = Request::Kind::Line;
    request.endpoint = isEvent ? "/event" : "/ad_revenue";
    // Marked before the post: a page closed before the answer never posts it a second time. Without
    // that mark it is not posted at all, for now.
    if (!m_journal.MarkTrying({line.id})) {
        m_retryAt = m_now + kLongestPauseSeconds;
        return false;
    }
    // The endpoint is read from m_request below because the local request has been moved from.
    m_request = std::move(request);
    Post(Joined(m_url, m_request.endpoint.c_str()), "application/x-www-form-urlencoded", FormBody(fields));
    return false;
}

// --- Answers ------------------------------------------------------------------------------------

void OutboxSender::OnReply(const Engine::HttpPostReply& reply) {
    m_waiting = false;
    const Engine::Json body = BodyObject(reply);
    if (m_format == Format::AmplitudeBatch) {
        // Amplitude's body carries a code of its own: a 200 whose body reports an error is that error.
        int status = reply.status;
        // An HTTP 200 whose body says code 429 is judged as 429 and tried again later. Messages
        // and rejects entries still show the HTTP status of the reply.
        if (status == 200 && body.is_object() && body.contains("code") && body["code"].is_number_integer() && body["code"].get<int>() != 200)
            status = body["code"].get<int>();
        // Statuses no branch below claims stay Refused, such as a 400 that does not concern the
        // key. That verdict leads to splitting the batch, not to a pause.
        Verdict verdict = Verdict::Refused;
        // Without an "error" field the whole body is searched, in lower case, so "Invalid API key"
        // is recognised in plain text as well.
        const std::string error = body.is_object() && body.contains("error") ? Lower(FormValue(body["error"])) : Lower(reply.body);
        const bool missingKey = body.is_object() && body.contains("missing_field") && body["missing_field"] == "api_key";
        if (status == 0) verdict = Verdict::Retry;
        else if (status >= 200 && status < 300)  // only the documented 200 confirms; another 2xx says nothing
            verdict = body.is_object() && body.contains("code") && body["code"] == 200 && body.contains("events_ingested") &&
                              body["events_ingested"].is_number_integer()
                          ? Verdict::Taken
                          : Verdict::Retry;  // no confirmation: sent again, the service drops copies by insert_id
        else if (status == 401 || status == 403 || (status == 400 && (error.find("api key") != std::string::npos || missingKey)))
            verdict = Verdict::Credentials;
        else if (status == 413) verdict = Verdict::TooLarge;
        else if (status == 408 || status == 429 || status >= 500) verdict = Verdict::Retry;
        else if ((status >= 300 && status < 400) || status == 404 || status == 405) verdict = Verdict::Address;  // a wrong URL, not a bad event
        OnBatchReply(reply, verdict);
    } else {
        // Refused is again what remains. Unlike in a batch, a 404 counts as a wrong address here
        // in no case: with "device not found" it means an unknown device, otherwise the line is
        // refused.
        Verdict verdict = Verdict::Refused;
        const int status = reply.status;
        // A failed fetch cannot tell a request that never left from one cut off after it went out; the
        // page tries it again (as for a 5xx) rather than lose the line.
        if (status == 0) verdict = Verdict::Retry;
        else if (status >= 200 && status < 300) {
            if (body.is_object() && Lower(FieldText(body, "status")) == "ok" && !body.contains("error")) verdict = Verdict::Taken;
            else if (body.is_object() && body.contains("error") && Truthy(body["error"]))
                verdict = Verdict::Refused;  // a 200 whose body reports an error
            else verdict = Verdict::Unclear;
        } else if (status == 401 || status == 403) verdict = Verdict::Credentials;
        else if (status >= 300 && status < 400) verdict = Verdict::Address;
        else if (status == 404 && Lower(reply.body).find("device not found") != std::string::npos) verdict = Verdict::DeviceUnknown;
        else if (status == 504) verdict = Verdict::Unclear;  // a gateway gave up waiting: the service may have it
        else if (status == 408 || status == 429 || status >= 500) verdict = Verdict::Retry;
        // A session may be sent again safely: an unclear answer to one is tried again.
        if (m_request.kind == Request::Kind::Session && verdict == Verdict::Unclear) verdict = Verdict::Retry;
        OnAttributionReply(reply, verdict);
    }
    // The handlers only mark lines in the journal; this takes them off the queues and may delete a
    // finished ".1".
    DropFinished();
}

// Works on the copies in m_request, whose order is that of the posted events array. Taken marks
// them sent, a temporary or settings problem pauses with nothing marked, and a refusal narrows the
// batch down to the bad events.
void OutboxSender::OnBatchReply(const Engine::HttpPostReply& reply, Verdict verdict) {
    const std::vector<Line>& lines = m_request.lines;
    const int count = static_cast<int>(lines.size());
    if (verdict == Verdict::Taken) {
        std::vector<std::string> ids;
        for (const Line& line : lines) ids.push_back(line.id);
        m_journal.MarkSent(ids);
        m_sent += count;
        m_pause = 0.0;
        if (!m_splits.empty()) m_splits.pop_front();
        return;
    }
    // The split sizes are left alone here, so after the pause the same group is tried again at the
    // same size.
    if (verdict != Verdict::TooLarge && verdict != Verdict::Refused) {
        Warn("Amplitude did not take " + std::to_string(count) + " events", reply);
        PauseAfter(reply, verdict);
        return;
    }
    m_pause = 0.0;
    // The size just tried is removed before its replacements are pushed, or the next batch would
    // come out at the old size again.
    if (!m_splits.empty()) m_splits.pop_front();
    if (count > 1) {
        // A refusal that names its bad events sets only those aside; else the batch is halved until
        // the bad line (or a batch small enough) is alone.
        std::vector<int> bad;
        const Engine::Json body = BodyObject(reply);
        if (verdict == Verdict::Refused && body.is_object()) {
            // Each of these maps a field name to an array of positions in the posted events array,
            // so a position is also an index into `lines`. Numbers outside 0 to count - 1 are
            // ignored.
            for (const char* key : {"events_with_invalid_fields", "events_with_missing_fields", "events_with_invalid_id_lengths"}) {
                const auto fields = body.find(key);
                if (fields == body.end() || !fields->is_object()) continue;
                for (const auto& [field, positions] : fields->items())
                    if (positions.is_array())
                        for (const Engine::Json& position : positions)
                            if (position.is_number_integer() && position.get<std::int64_t>() >= 0 && position.get<std::int64_t>() < count)
                                bad.push_back(position.get<int>());
            }
        }
        // One event can be listed under several fields. Sorting and removing repeats turns 3, 1, 3
        // into 1, 3, so it is set aside and counted once.
        std::sort(bad.begin(), bad.end());
        bad.erase(std::unique(bad.begin(), bad.end()), bad.end());
        if (!bad.empty()) {
            for (const int position : bad) SetAside(lines[static_cast<std::size_t>(position)], "refused by Amplitude", reply.status, Answer(reply, kAnswerKept));
            Warn("Amplitude refused " + std::to_string(bad.size()) + " of " + std::to_string(count) + " events; they are set aside", reply);
            // Of 10 events with 2 bad, the next batch is limited to the 8 that remain, ahead of
            // any sizes still queued from earlier splits.
            if (count - static_cast<int>(bad.size()) > 0) m_splits.push_front(count - static_cast<int>(bad.size()));
            return;
        }
        // Pushed in reverse so that the first half is sent first: 7 lines give batches of 3 and
        // then 4. Halving ends at a single line, which is set aside below if it is refused too.
        m_splits.push_front(count - count / 2);
        m_splits.push_front(count / 2);
        return;
    }
    SetAside(lines.front(), verdict == Verdict::TooLarge ? "too large for Amplitude" : "refused by Amplitude", reply.status, Answer(reply, kAnswerKept));
    Warn("Amplitude refused an event; it is set aside", reply);
}

void OutboxSender::OnAttributionReply(const Engine::HttpPostReply& reply, Verdict verdict) {
    const Line& line = m_request.lines.front();
    if (m_request.kind == Request::Kind::Session) {
        // Only the session is recorded. The line that prompted it is still open, and the next Tick
        // posts it.
        if (verdict == Verdict::Taken) {
            m_journal.MarkSession(m_request.deviceKey);
            m_sessionsThisRun.insert(m_request.deviceKey);
            m_pause = 0.0;
            return;
        }
        // Only this line is set aside. Another line of the same device still finds no session in
        // the journal and asks for one again.
        if (verdict == Verdict::Refused || verdict == Verdict::DeviceUnknown) {
            SetAside(line, "the service refused its device's session", reply.status, Answer(reply, kAnswerKept));
            Warn("the attribution service refused a device's session; its line is set aside", reply);
            m_pause = 0.0;
            return;
        }
        Warn("the attribution service did not take a device's session", reply);
        PauseAfter(reply, verdict);
        return;
    }
    switch (verdict) {
        case Verdict::Taken:
            m_journal.MarkSent({line.id});
            ++m_sent;
            m_pause = 0.0;
            return;
        case Verdict::DeviceUnknown:
            // A device gets one such second chance per run. Once its session was taken in this
            // run, a further "device not found" falls through to the refusal at the end.
            if (!m_sessionsThisRun.count(m_request.deviceKey)) {
                // The service lost the device: its session goes again, then the line once more.
                m_journal.MarkUntried({line.id});
                // Without the mark removed above, a later scan from the start would take the line
                // for one with an unknown outcome and set it aside.
                m_sessionAgainFor = line.id;
                return;
            }
            break;
        case Verdict::Retry:
        case Verdict::Credentials:
        case Verdict::Address:
            // These answers mean the line is to be posted again, so the mark made before the post
            // is taken back. Otherwise a restart during the pause would set the line aside.
            m_journal.MarkUntried({line.id});
            Warn("the attribution service did not take a line", reply);
            PauseAfter(reply, verdict);
            return;
        case Verdict::Unclear:
            SetAside(line,
                     "posted without a clear answer: the service may have it, and it keeps no record of copies, so it is not posted again",
                     reply.status, Answer(reply, kAnswerKept));
            Warn("the attribution service gave no clear answer to a line; it is set aside, not posted twice", reply);
            m_pause = 0.0;
            return;
        default:
            break;
    }
    // Reached by a plain refusal and by a device that is still unknown after its session was
    // renewed.
    SetAside(line, "refused by the attribution service", reply.status, Answer(reply, kAnswerKept));
    Warn("the attribution service refused a line; it is set aside", reply);
    m_pause = 0.0;
}

void OutboxSender::PauseAfter(const Engine::HttpPostReply& reply, Verdict verdict) {
    // The service's own Retry-After comes first; without one the pause doubles from failure to failure.
    const double asked = RetryAfterSeconds(reply);
    double wait = kLongestPauseSeconds;  // a refused key or a wrong address: a setting must change first
    if (verdict != Verdict::Credentials && verdict != Verdict::Address) {
        if (asked >= 0.0) {
            // A Retry-After of 0 allows the next Tick to send. The doubling pause is left as it
            // was, so it resumes from its last value if a later failure names no time.
            wait = std::min(asked, kLongestPauseSeconds);
        } else {
            // Failures in a row wait 2, 4, 8 seconds and so on up to the longest pause. A success
            // resets m_pause to 0, which makes the next failure start at 2 again.
            m_pause = m_pause <= 0.0 ? kFirstPauseSeconds : std::min(kLongestPauseSeconds, m_pause * 2.0);
            wait = m_pause;
        }
    }
    m_retryAt = m_now + wait;
}

// Only the journal and the counter change here. The line stays in its queue until DropFinished, so
// this may be called while a queue is being walked.
void OutboxSender::SetAside(const Line& line, const std::string& reason, int status, const std::string& answer) {
    m_journal.SetAside(line.text, line.id, reason, status, answer);
    ++m_setAside;
}

// Status 0 means there was no HTTP answer, so the transport's error text takes the place of a
// body.
std::string OutboxSender::Answer(const Engine::HttpPostReply& reply, std::size_t limit) const {
    std::string text = reply.status ? reply.body : reply.error;
    // Keys never reach a file or the log: an answer may echo the request.
    if (!m_apiKey.empty()) {
        // An echoed key may appear as JSON text, where a quote in it is written with a backslash.
        // The dump yields that form, and substr takes off the surrounding quotes.
        const std::string quoted = Engine::Json(m_apiKey).dump();
        for (const std::string& form : {m_apiKey, FormEncode(m_apiKey), PercentEncode(m_apiKey), quoted.substr(1, quoted.size() - 2)}) {
            if (form.empty()) continue;
            for (std::size_t at; (at = text.find(form)) != std::string::npos;) text.replace(at, form.size(), "[hidden]");
        }
    }
    // Shortening comes last: a key lying across the limit would be cut in two first, and its
    // remaining half would no longer match.
    return Engine::PrintableExcerpt(text, limit);
}

// Tells whether the bytes just before `offset` are still the line read there. For offset 900 and a
// line of 120 bytes it reads from 780. No line so far fits only offset 0, and an unreadable or
// shorter file counts as changed.
bool OutboxSender::EndsAt(const fs::path& path, std::int64_t offset, const std::string& bytes) {
    if (bytes.empty()) return offset == 0;
    const auto from = offset - static_cast<std::int64_t>(bytes.size());
    if (from < 0) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    std::string data(bytes.size(), '\0');
    const ssize_t got = ::pread(fd, data.data(), data.size(), static_cast<off_t>(from));
    ::close(fd);
    return got == static_cast<ssize_t>(bytes.size()) && data == bytes;
}

bool OutboxSender::HasNewline(const fs::path& path, std::int64_t from, std::int64_t to) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A file that cannot be opened is treated as holding a line, so Idle reports work left and not
    // a finished outbox.
    if (fd < 0) return true;
    std::string data(static_cast<std::size_t>(std::max<std::int64_t>(0, to - from)), '\0');
    const ssize_t got = ::pread(fd, data.data(), data.size(), static_cast<off_t>(from));
    ::close(fd);
    // Only the first `got` bytes came from the file. A search without a hit returns npos, which is
    // larger than any count, so the comparison is false.
    return got < 0 || data.find('\n', 0) < static_cast<std::size_t>(got);
}

// The text goes through Answer, which blanks the key and shortens it. With status 0 the brackets
// hold just the error text, without "HTTP".
void OutboxSender::Warn(const std::string& what, const Engine::HttpPostReply& reply) const {
    const std::string answer = Answer(reply, kAnswerShown);
    AnalyticsLog::Warning(what + " from " + m_outbox.filename().string() + " (" +
                          (reply.status ? "HTTP " + std::to_string(reply.status) + (answer.empty() ? "" : ": " + answer) : answer) + ")");
}

// Compares the files on disk with the last scan and changes nothing, so it can be asked between
// Ticks. Lines set aside count as done.
bool OutboxSender::Idle() const {
    if (m_waiting) return false;
    const Snapshot rotated = SnapshotOf(RotatedPath()), current = SnapshotOf(m_outbox);
    // Before the first Tick there is no scan to compare with, so an existing ".1" or a non-empty
    // outbox counts as work, even if the journal has its lines as finished.
    if (!m_started) return !rotated.exists && current.size == 0;
    if (!m_rotated.open.empty() || !m_current.open.empty() || !(rotated == m_rotated.snapshot)) return false;
    if (current == m_current.snapshot) return true;
    // The current file changed since it was read: idle while what was added holds no whole line yet.
    if (current.inode != m_current.snapshot.inode || current.size < m_current.scanned) return false;
    // A half-written tail does not count as work: scanned to 900 with the file now 950 long, the
    // sender is idle until a newline turns up in those 50 bytes.
    return !HasNewline(m_outbox, m_current.scanned, current.size);
}

namespace {
// `system` is the handle of the end-of-frame callback; 0 means that none is registered and
// uploading has not started.
struct Uploads {
    std::vector<std::unique_ptr<OutboxSender>> senders;
    int system = 0;
};
Uploads& State() {
    // Allocated on first use and not deleted, so no destructor of it runs at program exit.
    static auto* uploads = new Uploads();
    return *uploads;
}
}  // namespace

// Creates a sender for each endpoint the settings name and registers the callback that drives
// them. It does nothing when already started or when HTTP posting is unavailable, and registers
// nothing when both addresses are empty.
void OutboxUploader::StartIfConfigured() {
    Uploads& uploads = State();
    if (uploads.system || !Engine::HttpPost::Available()) return;
    const std::unique_ptr<AnalyticsModuleSettings> settings = AnalyticsModuleSettings::Load();
    const fs::path amplitude = AnalyticsDataFile(JsonLinesAmplitudeClient::FILE_NAME);
    const fs::path adjust = AnalyticsDataFile(DesktopAdjustClient::FILE_NAME);
    if (amplitude.empty()) return;  // no data folder: nothing is kept, nothing to send
    if (!settings->browserAmplitudeUrl.empty())
        uploads.senders.push_back(std::make_unique<OutboxSender>(amplitude, settings->browserAmplitudeUrl, OutboxSender::Format::AmplitudeBatch,
                                                                 settings->amplitudeApiKey));
    if (!settings->browserAdjustUrl.empty())
        uploads.senders.push_back(std::make_unique<OutboxSender>(adjust, settings->browserAdjustUrl, OutboxSender::Format::AdjustForm));
    if (uploads.senders.empty()) return;
    AnalyticsLog::Info("sending the outboxes to the endpoints the settings name");
    uploads.system = Engine::Frame::AddSystem(Engine::FramePhase::EndOfFrame, [] {
        // The player's switch: while recording is off, what is queued stays unsent.
        if (!AnalyticsModule::IsRecording()) return;
        // Each sender has its own waiting flag and pause, so a failing service does not hold up
        // the other one.
        for (auto& sender : State().senders) sender->Tick(Engine::Time::RealtimeSinceStartup());
    });
}

bool OutboxUploader::Idle() {
    // With no senders all_of is true, so an unconfigured or stopped uploader counts as idle.
    return std::all_of(State().senders.begin(), State().senders.end(), [](const auto& sender) { return sender->Idle(); });
}

// Counts from the creation of the present senders, so the total is 0 again after Stop.
std::int64_t OutboxUploader::LinesSent() {
    std::int64_t sent = 0;
    for (const auto& sender : State().senders) sent += sender->LinesSent();
    return sent;
}

// The callback is removed before the senders it walks are destroyed. A reply still on its way is
// then ignored: events in a batch stay unsent for the next run, while an attribution line keeps
// its mark and is set aside by the next scan.
void OutboxUploader::Stop() {
    Uploads& uploads = State();
    if (uploads.system) Engine::Frame::RemoveSystem(uploads.system);
    uploads = Uploads();
}

}  // namespace Kitwork::Analytics
