#pragma once
// Appending JSON objects to a file, one per line: the desktop stand-ins for the outside services
// record what they were handed this way (their outboxes).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

#include "engine/json/Json.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

namespace Kitwork::Analytics {

/// <data folder>/analytics/<fileName>, or empty when the program has no data folder. `fileName` is one
/// of the clients' own fixed names, never outside input.
std::filesystem::path AnalyticsDataFile(const char* fileName);

/// A value as JSON: null, string, number or boolean (non-finite numbers as the strings "NaN",
/// "Infinity" and "-Infinity").
Engine::Json ToJsonValue(const AnalyticsValue& value);
/// A map as a JSON object, entries in order.
Engine::Json ToJsonObject(const ValueDictionary& map);

/// An append-only file of JSON lines that loses no line to a crash or a kill. One thread at a time
/// (the main thread, or the disk writer for an OutboxFile).
///
/// - Every line goes to the file whole, newline included, in one write on a descriptor opened in
///   append mode, and is synced to disk before Append returns: once it returns, the line survives the
///   process being killed (and a power cut), so a caller may then forget what it wrote.
/// - Opening a file whose last line has no newline (a crash in mid-write, or an older build that
///   buffered its lines) first ends that line, so new lines start on a line of their own; the torn
///   line itself is kept.
/// - When a line would take the file past `maxBytes`, the file is first renamed to "<name>.1"
///   (replacing an older one) and a new file is started; a line longer than the limit still goes out,
///   alone in its file. So a long-lived install keeps at most about twice the limit.
/// - A file deleted or renamed by someone else while open is opened again at its path. A symbolic link
///   at the path is never followed: the file is refused and reported.
/// - When the previous "<name>.1" is replaced, the lines in it that the uploader has not taken (by its
///   "<name>.sent" record) are lost: the log says how many.
/// - A file that cannot be opened or written is reported (once until it works again) and that line
///   is dropped; later lines try again.
class JsonLinesFile {
public:
    /// The default size limit of one file.
    static constexpr std::int64_t kDefaultMaxBytes = 1024 * 1024;

    /// A file at `path` (an empty path records nothing), rotated at `maxBytes` (at least 1).
    explicit JsonLinesFile(std::filesystem::path path, std::int64_t maxBytes = kDefaultMaxBytes);
    /// Closes the file (every line is already on disk).
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Appends `object` compactly as one line; true when the line is on disk.
    bool Append(const Engine::Json& object);
    /// Appends `line` (without its newline, which is added); true when it is on disk.
    bool AppendLine(std::string_view line);
    /// Appends whole lines (each with its newline) and syncs once; true when all are on disk. On a
    /// failure nothing of them stays in the file (`problem` says why). With `syncLater`, nothing is
    /// synced: a duplicate descriptor of each file written is added there, to be synced and closed by
    /// the caller.
    bool AppendLines(const std::vector<std::string>& lines, std::string& problem, std::vector<int>* syncLater = nullptr);

    /// Where the file ends: its inode and size, as text ("<inode> <size>"); empty when not open.
    std::string EndMarker();
    /// Cuts the files back to `marker` (an EndMarker): the file it names keeps that many bytes, and a
    /// newer file started after it (by a rotation) is emptied. A marker naming neither file is left
    /// alone. Returns the bytes taken away.
    std::int64_t RollBackTo(const std::string& marker);
    /// Rolls back to `marker` when the file is first opened (a run that ended before its store
    /// recorded the lines it wrote).
    void RollBackOnOpen(std::string marker) { m_rollBackOnOpen = std::move(marker); }
    /// Where the lines go.
    const std::filesystem::path& Path() const { return m_path; }
    /// Where the previous file goes when the limit is reached ("<path>.1").
    std::filesystem::path RotatedPath() const;

private:
    bool EnsureOpen();
    bool OpenFile();
    void Close();
    bool StillAtPath() const;
    bool Rotate();
    bool WriteLine(const std::string& line);
    void ReportFailure(const std::string& what);
    void ReportLostLines();

    std::filesystem::path m_path;
    std::int64_t m_maxBytes;
    int m_fd = -1;
    std::int64_t m_size = 0;  // bytes in the open file
    bool m_failureReported = false;
    std::string m_line;  // reused for every line
    std::string m_rollBackOnOpen;
    std::vector<int>* m_syncLater = nullptr;  // while AppendLines defers its sync
};

/// An outbox whose lines go to disk with the preference store's saves (a save companion of the main
/// store): Append only takes the line; the store's next commit (at the end of the frame) writes the
/// frame's lines first and then commits, and the disk writer syncs both, the lines first. So the
/// outbox and the stored state that says what was sent always agree: a commit that fails takes its
/// lines back and both are tried again, and a run killed between the two is cut back at the next
/// start to what its store recorded (the store keeps where each outbox ended, under
/// "Analytics_Outbox_End_<file name>"). Main thread only.
class OutboxFile final : public Engine::PreferenceStore::SaveCompanion {
public:
    /// An outbox at `path` (empty: records nothing), rotated at `maxBytes`.
    explicit OutboxFile(std::filesystem::path path, std::int64_t maxBytes = JsonLinesFile::kDefaultMaxBytes);
    /// Saves lines not yet handed over, then leaves the store.
    ~OutboxFile() override;
    OutboxFile(const OutboxFile&) = delete;
    OutboxFile& operator=(const OutboxFile&) = delete;

    /// Takes `object` as one line, written with this frame's save; false without a file.
    bool Append(const Engine::Json& object);
    /// Where the lines go.
    const std::filesystem::path& Path() const { return m_path; }
    /// The store key that records where the outbox ended at the last save.
    std::string EndKey() const;

    std::unique_ptr<Work> TakeWork() override;

private:
    class Lines;
    std::filesystem::path m_path;
    std::shared_ptr<JsonLinesFile> m_file;  // the disk writer's once lines are handed over
    std::vector<std::string> m_lines;       // this frame's
};

}  // namespace Kitwork::Analytics
