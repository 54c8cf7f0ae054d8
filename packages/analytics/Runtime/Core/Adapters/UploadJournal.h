#pragma once
// What an outbox's uploader has done with its lines, kept beside the outbox in two files that the
// desktop's tools/upload-outbox and the program's own sender (a browser) both write and read:
//
// - "<name>.sent", a journal of JSON records, one a line, each appended whole before the step it
//   records goes further: {"sent": [ids]} once the service took those lines, {"trying": [ids]} before
//   a post to a service that keeps no record of copies, {"untried": [ids]} when such a post surely did
//   not reach it, {"session": "<device key>"} once a device's session was taken. A compacted journal
//   starts with {"uploader_state": 2}.
// - "<name>.rejects", the lines set aside for good, one JSON object each: {"id", "time", "reason",
//   "status", "answer", and "line" (the line's object) or "text" (a line that is not one)}. Deleting an
//   entry has its line tried again.
//
// A line is known by its "insert_id" (a line without one by "sha256:" and the digest of its text), so
// rotation, a new file or a reused inode never make a line go out twice or be skipped.
//
// Older progress records are still read: {"inode": N, "offset": N} (the desktop's first uploader) and
// {"file": "<first line>", "offset": N} (the browser's first sender): the lines before that point of the
// file they name count as sent.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/json/Json.h"

namespace Kitwork::Analytics {

/// The id of one outbox line (without its newline): its "insert_id" when it is a JSON object with a
/// non-empty one, else "sha256:" and the digest of its text (trailing carriage returns cut).
/// `isObject` (when given) says whether the line is a JSON object.
std::string OutboxLineId(std::string_view line, bool* isObject = nullptr);
/// The line's JSON object, or null when it is not one.
Engine::Json OutboxLineObject(std::string_view line);
/// The line as the journal names it: trailing carriage returns cut; empty for a line of only spaces.
std::string_view OutboxLineText(std::string_view line);

/// The whole lines (newline cut) of a regular file, read without following a symbolic link; `end`
/// (when given) gets each line's offset just after its newline. With `withTail`, a last line without
/// its newline comes too (records read whole, where a torn one simply fails to parse).
std::vector<std::string> ReadWholeLines(const std::filesystem::path& path, std::vector<std::int64_t>* end = nullptr, bool withTail = false);
/// The file's first whole line, or "" without one (or without the file).
std::string ReadFirstLine(const std::filesystem::path& path);

/// The two files beside one outbox.
class UploadJournal {
public:
    /// An older uploader's record of how far it got in one file.
    struct OffsetRecord {
        enum class Kind { None, Inode, FirstLine };
        Kind kind = Kind::None;
        std::uint64_t inode = 0;  // Kind::Inode: the file's inode
        std::string firstLine;    // Kind::FirstLine: the file's first line
        std::int64_t offset = 0;  // the offset just after the last line it sent
    };

    /// The journal of `outbox` ("<outbox>.sent", "<outbox>.rejects"), read at once.
    explicit UploadJournal(std::filesystem::path outbox);

    /// True when "<name>.sent" holds journal records (not missing, not an older record).
    bool IsJournal() const { return m_isJournal; }
    /// The older record "<name>.sent" holds instead of a journal (Kind::None when it holds none).
    const OffsetRecord& Older() const { return m_older; }

    /// True when the line was taken by the service or set aside.
    bool Finished(const std::string& id) const { return m_sent.count(id) > 0 || m_setAside.count(id) > 0; }
    bool Sent(const std::string& id) const { return m_sent.count(id) > 0; }
    /// True when a post of the line went out and no answer was recorded.
    bool Trying(const std::string& id) const { return m_trying.count(id) > 0 && !Finished(id); }
    bool HasSession(const std::string& deviceKey) const { return m_sessions.count(deviceKey) > 0; }
    const std::unordered_set<std::string>& SentIds() const { return m_sent; }
    std::size_t RecordsSinceCompaction() const { return m_appended; }

    /// Appends one record and syncs it; false (and logged) when it cannot be written.
    bool MarkSent(const std::vector<std::string>& ids);
    bool MarkTrying(const std::vector<std::string>& ids);
    bool MarkUntried(const std::vector<std::string>& ids);
    bool MarkSession(const std::string& deviceKey);
    /// Moves a line to "<name>.rejects" with why (and the service's answer, already free of keys and
    /// cut); it is never posted again. False (and logged) when it cannot be written.
    bool SetAside(std::string_view line, const std::string& id, const std::string& reason, int status = 0, const std::string& answer = {});
    /// Counts the lines before an older record's point as sent (once; the record is then replaced by
    /// the journal on the next Compact). `files` are the outbox's files, older first.
    void AdoptOlderRecord(const std::vector<std::filesystem::path>& files);
    /// Rewrites "<name>.sent" with only the ids in `present` (the lines the outbox's files still hold).
    bool Compact(const std::unordered_set<std::string>& present);

private:
    bool Append(const Engine::Json& record);
    void Read();

    std::filesystem::path m_outbox, m_journal, m_rejects;
    std::unordered_set<std::string> m_sent, m_trying, m_sessions, m_setAside;
    OffsetRecord m_older;
    bool m_isJournal = false;
    std::size_t m_appended = 0;
};

}  // namespace Kitwork::Analytics
