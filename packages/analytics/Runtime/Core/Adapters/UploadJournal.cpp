/*
 * Keeps a lasting record of what became of each outbox line. The constructor replays the journal
 * and the rejects file into sets of ids, and the queries answer from those sets alone. The marking
 * methods change the sets first and then append one synced record; Read makes the same changes
 * when it replays that record. Ids taken from an older offset record stay in memory until Compact
 * writes them. Compact is therefore due before another record is appended, because Read drops the
 * offset record once the file holds a journal record.
 */
#include "packages/analytics/Runtime/Core/Adapters/UploadJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Sha256.h"
#include "engine/core/StoredDataChanges.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"
#include "packages/analytics/Runtime/Core/DateTime.h"

namespace Kitwork::Analytics {
namespace fs = std::filesystem;
namespace {

/// Writes all of `data` to `fd`; false with errno set on failure.
bool WriteAll(int fd, std::string_view data) {
    // A single write may take fewer bytes than it was given: of 10 bytes with 4 taken, the
    // remaining 6 go in the next round.
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            // Interrupted by a signal before anything was written, so the same bytes are offered
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Writes `text` to `path` (appending, or replacing its bytes), synced, never through a symbolic link.
/// An append to a file whose last line was cut short (a kill, or an older record written without its
/// newline) starts on a line of its own.
bool WriteSynced(const fs::path& path, std::string_view text, bool append, std::string& problem) {
    // Read access is needed as well, because an append looks at the file's last byte. A newly made
    // file is open to its owner only.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) {
        problem = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat info{};
    // A newline here means there is nothing to repair: the value stays when the file is replaced
    // or still empty.
    char last = '\n';
    if (append && ::fstat(fd, &info) == 0 && info.st_size > 0) (void)::pread(fd, &last, 1, info.st_size - 1);
    // A file ending in {"sent":["a" gets a newline first, so the fragment stays a line that fails
    // to parse and the new record is read whole. The chain stops at the first failure and leaves
    // its errno for the message.
    const bool written = (last == '\n' || WriteAll(fd, "\n")) && WriteAll(fd, text) && ::fdatasync(fd) == 0;
    if (!written) problem = std::strerror(errno);
    ::close(fd);
    return written;
}

// Passes over a value that is not a list and entries that are not strings, so a malformed record
// adds nothing and stops nothing.
void AddIds(const Engine::Json& list, std::unordered_set<std::string>& into) {
    if (!list.is_array()) return;
    for (const Engine::Json& id : list)
        if (id.is_string()) into.insert(id.get<std::string>());
}

Engine::Json IdList(const std::vector<std::string>& ids) {
    // An explicit array, so that no ids are written as [] and not as null.
    Engine::Json list = Engine::Json::array();
    for (const std::string& id : ids) list.push_back(id);
    return list;
}

}  // namespace

// "{}\r\r" becomes "{}" and " \t" becomes empty. Other spaces at either end stay, so they count in
// the digest that OutboxLineId makes.
std::string_view OutboxLineText(std::string_view line) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t\r\v\f") == std::string_view::npos) return {};
    return line;
}

Engine::Json OutboxLineObject(std::string_view line) {
    line = OutboxLineText(line);
    // The parser ends its input at a NUL byte: a line holding one is never a whole object (what follows
    // it would go out with the line).
    if (line.find('\0') != std::string_view::npos) return {};
    // Parsing without exceptions: broken text yields a value that is not an object, and so ends as
    // null just like an array or a number.
    Engine::Json item = Engine::Json::parse(line, nullptr, false);
    return item.is_object() ? item : Engine::Json();
}

// The digest covers the cut text, so "x" and "x\r" share one id. An insert_id that is empty or not
// a string falls back to the digest too, with `isObject` still true.
std::string OutboxLineId(std::string_view line, bool* isObject) {
    line = OutboxLineText(line);
    const Engine::Json item = OutboxLineObject(line);
    if (isObject) *isObject = item.is_object();
    if (item.is_object()) {
        const auto own = item.find("insert_id");
        if (own != item.end() && own->is_string() && !own->get_ref<const std::string&>().empty()) return own->get<std::string>();
    }
    return "sha256:" + Engine::Sha256Hex(line);
}

std::vector<std::string> ReadWholeLines(const fs::path& path, std::vector<std::int64_t>* end, bool withTail) {
    std::vector<std::string> lines;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A file that cannot be opened gives no lines, the same answer as an empty one.
    if (fd < 0) return lines;
    struct stat info{};
    std::string text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[65536];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    std::size_t start = 0;
    // "ab\ncd\n" gives "ab" and "cd" with the ends 3 and 6. An end lies past the newline so that
    // it compares directly with a recorded offset.
    for (std::size_t stop; (stop = text.find('\n', start)) != std::string::npos; start = stop + 1) {
        lines.push_back(text.substr(start, stop - start));
        if (end) end->push_back(static_cast<std::int64_t>(stop + 1));
    }
    // Without `withTail` an unfinished last line is left out, as it may be only half written. With
    // it, "ab\ncd" also gives "cd" with the end 5.
    if (withTail && start < text.size()) {
        lines.push_back(text.substr(start));
        if (end) end->push_back(static_cast<std::int64_t>(text.size()));
    }
    return lines;
}

std::string ReadFirstLine(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        const std::size_t before = text.size();
        text.append(buffer, static_cast<std::size_t>(got));
        // Only the newly read bytes are searched; the earlier ones held no newline.
        if (const auto stop = text.find('\n', before); stop != std::string::npos) {
            ::close(fd);
            text.resize(stop);
            return text;
        }
    }
    ::close(fd);
    // The end came without a newline: the text so far is not a whole line and must not match a
    // recorded first line.
    return {};
}

UploadJournal::UploadJournal(fs::path outbox) : m_outbox(std::move(outbox)) {
    // The suffixes go after the whole name, its extension included: "box.jsonl" gets
    // "box.jsonl.sent".
    m_journal = m_outbox;
    m_journal += ".sent";
    m_rejects = m_outbox;
    m_rejects += ".rejects";
    Read();
}

// Replays the records in file order, so a later one overrides an earlier one: "trying" followed by
// "untried" leaves the id free, and "trying" followed by "sent" leaves it sent. The tail is read
// too, because an older record may lack its newline.
void UploadJournal::Read() {
    for (const std::string& line : ReadWholeLines(m_journal, nullptr, true)) {
        // A record torn by a kill reads as nothing: the step it would record counts as not done.
        const Engine::Json record = Engine::Json::parse(line, nullptr, false);
        if (!record.is_object()) continue;
        if (record.contains("offset") && (record.contains("inode") || record.contains("file"))) {
            const Engine::Json& offset = record["offset"];
            if (!offset.is_number_integer()) continue;
            if (record.contains("inode") && record["inode"].is_number_unsigned()) {
                m_older.kind = OffsetRecord::Kind::Inode;
                m_older.inode = record["inode"].get<std::uint64_t>();
            } else if (record.contains("file") && record["file"].is_string()) {
                m_older.kind = OffsetRecord::Kind::FirstLine;
                m_older.firstLine = record["file"].get<std::string>();
            } else {
                // Neither name has a usable type: the offset belongs to no known file, and m_older
                // keeps what it had.
                continue;
            }
            // A negative offset counts as 0, before the end of any line, so no line of the named
            // file is taken as sent.
            m_older.offset = std::max<std::int64_t>(0, offset.get<std::int64_t>());
            continue;
        }
        // Any other object proves a journal, even the bare {"uploader_state": 2} line of a
        // compaction that kept no ids.
        m_isJournal = true;
        if (const auto sent = record.find("sent"); sent != record.end()) {
            // Gathered apart because the same ids must both leave m_trying and enter m_sent.
            std::unordered_set<std::string> ids;
            AddIds(*sent, ids);
            for (const std::string& id : ids) m_trying.erase(id);
            m_sent.insert(ids.begin(), ids.end());
        }
        if (const auto trying = record.find("trying"); trying != record.end()) AddIds(*trying, m_trying);
        if (const auto untried = record.find("untried"); untried != record.end()) {
            std::unordered_set<std::string> ids;
            AddIds(*untried, ids);
            for (const std::string& id : ids) m_trying.erase(id);
        }
        if (const auto session = record.find("session"); session != record.end() && session->is_string()) m_sessions.insert(session->get<std::string>());
    }
    if (m_isJournal) m_older = {};  // a journal written after an older record replaces it
    for (const std::string& line : ReadWholeLines(m_rejects, nullptr, true)) {
        const Engine::Json entry = Engine::Json::parse(line, nullptr, false);
        if (entry.is_object() && entry.contains("id") && entry["id"].is_string()) m_setAside.insert(entry["id"].get<std::string>());
    }
}

// The callers have already changed their sets, so after a failure this run still knows the step
// while a later run may not.
bool UploadJournal::Append(const Engine::Json& record) {
    std::string problem;
    if (!WriteSynced(m_journal, Engine::JsonDetail::DumpRecord(record, false) + "\n", true, problem)) {
        AnalyticsLog::Warning("cannot record the upload progress in '" + m_journal.string() + "' (" + problem + ")");
        return false;
    }
    m_isJournal = true;
    // Only records that reached the file count; Compact starts the count again at 0.
    ++m_appended;
    Engine::StoredDataChanges::Notify();
    return true;
}

bool UploadJournal::MarkSent(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        m_sent.insert(id);
        m_trying.erase(id);
    }
    return Append(Engine::Json{{"sent", IdList(ids)}});
}

bool UploadJournal::MarkTrying(const std::vector<std::string>& ids) {
    m_trying.insert(ids.begin(), ids.end());
    return Append(Engine::Json{{"trying", IdList(ids)}});
}

// Trying then answers false for these ids unless a later post marks them again.
bool UploadJournal::MarkUntried(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) m_trying.erase(id);
    return Append(Engine::Json{{"untried", IdList(ids)}});
}

bool UploadJournal::MarkSession(const std::string& deviceKey) {
    m_sessions.insert(deviceKey);
    return Append(Engine::Json{{"session", deviceKey}});
}

// Only the rejects file is written. A "trying" record of the line stays in the journal, yet Trying
// answers false after a restart too, since the rejects entry makes the id finished.
bool UploadJournal::SetAside(std::string_view line, const std::string& id, const std::string& reason, int status, const std::string& answer) {
    Engine::Json entry = Engine::Json::object();
    entry["id"] = id;
    entry["time"] = DateTime::UtcNow().ToIso8601();
    entry["reason"] = reason;
    // A status of 0 means the service gave none and is stored as null.
    entry["status"] = status ? Engine::Json(status) : Engine::Json(nullptr);
    entry["answer"] = answer;
    const std::string_view text = OutboxLineText(line);
    Engine::Json item = OutboxLineObject(text);
    if (item.is_object()) entry["line"] = std::move(item);
    else entry["text"] = std::string(text);
    // Marked before the write, so the line counts as finished in this run even when the entry
    // cannot be stored.
    m_setAside.insert(id);
    m_trying.erase(id);
    std::string problem;
    if (!WriteSynced(m_rejects, Engine::JsonDetail::DumpRecord(entry, false) + "\n", true, problem)) {
        AnalyticsLog::Warning("cannot set a line aside in '" + m_rejects.string() + "' (" + problem + ")");
        return false;
    }
    Engine::StoredDataChanges::Notify();
    return true;
}

// With files A, B, C and an inode record naming B at offset 120, all lines of A and those lines of
// B that end at 120 or earlier become sent; C is untouched. A first-line record would count only
// B's lines. When no file matches, nothing becomes sent.
void UploadJournal::AdoptOlderRecord(const std::vector<fs::path>& files) {
    if (m_older.kind == OffsetRecord::Kind::None) return;
    // Which file the record names; the lines of files older than it were sent before it.
    std::size_t named = files.size();
    // files.size() stands for "not found", so the loop ends at the first match.
    for (std::size_t i = 0; i < files.size() && named == files.size(); ++i) {
        struct stat info{};
        if (m_older.kind == OffsetRecord::Kind::Inode)
            if (::lstat(files[i].c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_ino) == m_older.inode) named = i;
        if (m_older.kind == OffsetRecord::Kind::FirstLine)
            if (!m_older.firstLine.empty() && ReadFirstLine(files[i]) == m_older.firstLine) named = i;
    }
    for (std::size_t i = 0; i < files.size() && named < files.size(); ++i) {
        if (i > named) break;
        // The browser's first sender started an older file it did not name from its beginning.
        if (i < named && m_older.kind == OffsetRecord::Kind::FirstLine) continue;
        std::vector<std::int64_t> ends;
        const std::vector<std::string> lines = ReadWholeLines(files[i], &ends);
        // Blank lines are passed over: they have no text to be known by.
        for (std::size_t n = 0; n < lines.size(); ++n)
            if ((i < named || ends[n] <= m_older.offset) && !OutboxLineText(lines[n]).empty()) m_sent.insert(OutboxLineId(lines[n]));
    }
    // Cleared whether or not a file matched, so a second call does nothing.
    m_older = {};
}

bool UploadJournal::Compact(const std::unordered_set<std::string>& present) {
    // This line comes first even when no ids follow, so Read still recognises a journal.
    std::string text = Engine::JsonDetail::DumpRecord(Engine::Json{{"uploader_state", 2}}, false) + "\n";
    std::vector<std::string> sent, trying;
    for (const std::string& id : m_sent)
        if (present.count(id)) sent.push_back(id);
    // A finished id needs no "trying" mark, so the rewrite leaves it out.
    for (const std::string& id : m_trying)
        if (present.count(id) && !Finished(id)) trying.push_back(id);
    // The sets have no fixed order; sorting gives the same state the same text.
    std::sort(sent.begin(), sent.end());
    std::sort(trying.begin(), trying.end());
    if (!sent.empty()) text += Engine::JsonDetail::DumpRecord(Engine::Json{{"sent", IdList(sent)}}, false) + "\n";
    if (!trying.empty()) text += Engine::JsonDetail::DumpRecord(Engine::Json{{"trying", IdList(trying)}}, false) + "\n";
    std::vector<std::string> sessions(m_sessions.begin(), m_sessions.end());
    std::sort(sessions.begin(), sessions.end());
    for (const std::string& session : sessions) text += Engine::JsonDetail::DumpRecord(Engine::Json{{"session", session}}, false) + "\n";
    // Whole or not at all: written beside, then moved over the old one.
    fs::path temporary = m_journal;
    temporary += ".new";
    std::string problem;
    std::error_code ec;
    // Replacing also clears what an interrupted rewrite may have left under the temporary name.
    if (!WriteSynced(temporary, text, false, problem)) {
        AnalyticsLog::Warning("cannot rewrite the upload journal '" + m_journal.string() + "' (" + problem + ")");
        return false;
    }
    fs::rename(temporary, m_journal, ec);
    if (ec) {
        AnalyticsLog::Warning("cannot rewrite the upload journal '" + m_journal.string() + "' (" + ec.message() + ")");
        // Reuses `ec`, so the message above had to be logged first.
        fs::remove(temporary, ec);
        return false;
    }
    // The sets shrink only after the move succeeded; a failure leaves them matching the old
    // journal. Sessions and set-aside ids are not filtered by `present`.
    m_sent = std::unordered_set<std::string>(sent.begin(), sent.end());
    m_trying = std::unordered_set<std::string>(trying.begin(), trying.end());
    m_isJournal = true;
    m_appended = 0;
    Engine::StoredDataChanges::Notify();
    return true;
}

}  // namespace Kitwork::Analytics
