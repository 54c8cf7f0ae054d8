#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/DiskWriter.h"
#include "engine/core/StoredDataChanges.h"
#include "engine/core/TaskScheduler.h"
#include "engine/platform/DataDirectory.h"
#include "packages/analytics/Runtime/Core/Adapters/UploadJournal.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"

namespace Kitwork::Analytics {
namespace {

/// Writes all of `data` at the end of `fd` (append mode); false with errno set on failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
    // A write may take only part of the data, so the loop moves on by what was taken: if 60 of 100
    // bytes go out, the next pass offers the other 40.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A signal that arrived before any byte was written is no failure; the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

/// The path in single quotes, for messages.
std::string Quoted(const std::filesystem::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

/// A warning from whichever thread writes the file: the log belongs to the main thread.
void Warn(std::string message) {
    if (Engine::DiskWriter::Shared().IsThreaded() && Engine::DiskWriter::OnWriterThread())
        Engine::TaskScheduler::Main().Post([message = std::move(message)] { AnalyticsLog::Warning(message); });
    else
        AnalyticsLog::Warning(message);
}

/// The inode and size of the file at `path` (not following a symlink); false when there is none.
bool EndOf(const std::filesystem::path& path, std::uint64_t& inode, std::int64_t& size) {
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    inode = static_cast<std::uint64_t>(info.st_ino);
    size = static_cast<std::int64_t>(info.st_size);
    return true;
}

/// Cuts the regular file at `path` to `size` bytes (never through a symlink).
bool CutTo(const std::filesystem::path& path, std::int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool cut = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return cut;
}

/// The newlines in `path` from byte `from` on: its whole lines there.
std::int64_t CountLines(const std::filesystem::path& path, std::int64_t from) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    std::int64_t lines = 0;
    char buffer[65536];
    off_t offset = static_cast<off_t>(from);
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got <= 0) break;
        lines += std::count(buffer, buffer + got, '\n');
        offset += got;
    }
    ::close(fd);
    return lines;
}

}  // namespace

std::filesystem::path AnalyticsDataFile(const char* fileName) {
    const std::filesystem::path folder = Engine::DataDirectory::Get();
    if (folder.empty()) return {};
    return folder / "analytics" / fileName;
}

// The case numbers are positions in the AnalyticsValue variant: if its alternatives are reordered,
// these must follow, or std::get throws. Index 0 becomes null.
Engine::Json ToJsonValue(const AnalyticsValue& value) {
    switch (value.index()) {
        case 1: return std::get<std::string>(value);
        case 2: return std::get<std::int32_t>(value);
        case 3: return Engine::JsonDetail::WriteFloat(std::get<double>(value), false);
        case 4: return Engine::JsonDetail::WriteFloat(std::get<float>(value), true);
        case 5: return std::get<bool>(value);
        default: return nullptr;
    }
}

Engine::Json ToJsonObject(const ValueDictionary& map) {
    Engine::Json object = Engine::Json::object();
    for (const ValueDictionary::Entry& entry : map) object[entry.key] = ToJsonValue(entry.value);
    return object;
}

// A limit of 0 or less becomes 1, which gives each line a file of its own, because any non-empty
// file is then too full for another.
JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::int64_t maxBytes)
    : m_path(std::move(path)), m_maxBytes(maxBytes > 0 ? maxBytes : 1) {}

JsonLinesFile::~JsonLinesFile() { Close(); }

std::filesystem::path JsonLinesFile::RotatedPath() const {
    std::filesystem::path rotated = m_path;
    // += adds text without a separator, so "out.jsonl" gives "out.jsonl.1"; the / operator would
    // name a child of it.
    rotated += ".1";
    return rotated;
}

void JsonLinesFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

void JsonLinesFile::ReportFailure(const std::string& what) {
    if (m_failureReported) return;
    m_failureReported = true;
    Warn(what + "; its lines are dropped until it can be written");
}

bool JsonLinesFile::OpenFile() {
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    if (!m_rollBackOnOpen.empty()) {
        const std::string marker = std::move(m_rollBackOnOpen);
        m_rollBackOnOpen.clear();
        if (const std::int64_t cut = RollBackTo(marker); cut > 0)
            Warn("cut " + std::to_string(cut) + " bytes from the end of " + Quoted(m_path) +
                 ": a run wrote them and ended before it recorded them; their events go out again from the stored state");
    }
    // Never through a symlink: someone else may have planted one to make this program write elsewhere.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            ReportFailure(Quoted(m_path) + " is a symbolic link; the outbox is not written through one");
        else
            ReportFailure("cannot open " + Quoted(m_path) + " for writing (" + std::strerror(errno) + ")");
        return false;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        ReportFailure(Quoted(m_path) + " is not a regular file");
        return false;
    }
    m_fd = fd;
    m_size = static_cast<std::int64_t>(info.st_size);
    if (m_size > 0) {
        // A last line without its newline was torn by a crash or left by an older build: end it, so
        // the next line starts on a line of its own. The torn line is kept as it is.
        char last = '\n';
        if (::pread(fd, &last, 1, static_cast<off_t>(m_size - 1)) == 1 && last != '\n') {
            if (!WriteAll(fd, "\n", 1)) {
                Close();
                ReportFailure("cannot write to " + Quoted(m_path) + " (" + std::strerror(errno) + ")");
                return false;
            }
            ++m_size;
            Warn(Quoted(m_path) + " ended in a torn line; it is kept and closed with a line break");
        }
    }
    return true;
}

bool JsonLinesFile::StillAtPath() const {
    struct stat opened{}, atPath{};
    if (::fstat(m_fd, &opened) != 0 || ::lstat(m_path.c_str(), &atPath) != 0) return false;
    return opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
}

bool JsonLinesFile::EnsureOpen() {
    if (m_fd >= 0 && !StillAtPath()) Close();
    return m_fd >= 0 || OpenFile();
}

void JsonLinesFile::ReportLostLines() {
    // The previous ".1" goes now: its lines the uploader has not finished with were never uploaded.
    const std::filesystem::path rotated = RotatedPath();
    std::uint64_t rotatedInode = 0, currentInode = 0;
    std::int64_t rotatedSize = 0, currentSize = 0;
    if (!EndOf(rotated, rotatedInode, rotatedSize) || rotatedSize == 0) return;
    EndOf(m_path, currentInode, currentSize);
    const UploadJournal journal(m_path);
    std::int64_t lost = 0;
    if (journal.IsJournal()) {
        // The journal of line ids (taken, or set aside in "<name>.rejects"), kept by either uploader.
        for (const std::string& line : ReadWholeLines(rotated))
            if (!OutboxLineText(line).empty() && !journal.Finished(OutboxLineId(line))) ++lost;
    } else {
        // An older record of how far an uploader got: the desktop's (the file's inode and an offset) or
        // the browser's (the file's first line and an offset; it removed a file it had finished).
        const UploadJournal::OffsetRecord& older = journal.Older();
        std::int64_t from = 0;
        if (older.kind == UploadJournal::OffsetRecord::Kind::Inode) {
            if (older.inode == currentInode) return;  // the uploader has finished ".1" and moved on
            if (older.inode == rotatedInode) from = std::min(older.offset, rotatedSize);
        } else if (older.kind == UploadJournal::OffsetRecord::Kind::FirstLine) {
            if (!older.firstLine.empty() && ReadFirstLine(rotated) == older.firstLine) from = std::min(older.offset, rotatedSize);
        }
        lost = CountLines(rotated, from);
    }
    if (lost > 0)
        Warn("rotating " + Quoted(m_path) + " replaces " + Quoted(rotated) + " with " + std::to_string(lost) +
             (lost == 1 ? " line" : " lines") + " the uploader has not taken; they are lost");
}

bool JsonLinesFile::Rotate() {
    if (m_syncLater && m_fd >= 0) {
        // The lines already written to the file that moves away are synced with the others.
        if (const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0); copy >= 0) m_syncLater->push_back(copy);
    }
    Close();
    ReportLostLines();
    std::error_code ec;
    std::filesystem::rename(m_path, RotatedPath(), ec);
    if (ec) Warn("cannot rotate " + Quoted(m_path) + " (" + ec.message() + "); it keeps growing");
    return OpenFile();
}

bool JsonLinesFile::Append(const Engine::Json& object) { return AppendLine(Engine::JsonDetail::DumpRecord(object, false)); }

bool JsonLinesFile::WriteLine(const std::string& line) {
    const auto bytes = static_cast<std::int64_t>(line.size());
    if (m_size > 0 && m_size + bytes > m_maxBytes && !Rotate()) return false;
    // One write of the whole line: in append mode it lands at the end in one piece.
    if (!WriteAll(m_fd, line.data(), line.size())) return false;
    m_size += bytes;
    return true;
}

bool JsonLinesFile::AppendLine(std::string_view line) {
    if (m_path.empty()) return false;
    m_line.clear();
    m_line.append(line.data(), line.size());
    m_line.push_back('\n');
    if (!EnsureOpen()) return false;
    const std::string before = EndMarker();
    if (!WriteLine(m_line) || ::fdatasync(m_fd) != 0) {
        const std::string reason = std::strerror(errno);
        Close();
        RollBackTo(before);  // a line torn by a full disk goes, so the file still ends in a whole line
        ReportFailure("cannot write to " + Quoted(m_path) + " (" + reason + ")");
        return false;
    }
    m_failureReported = false;
    Engine::StoredDataChanges::Notify();
    return true;
}

bool JsonLinesFile::AppendLines(const std::vector<std::string>& lines, std::string& problem, std::vector<int>* syncLater) {
    if (m_path.empty() || lines.empty()) return true;
    if (!EnsureOpen()) {
        problem = "cannot open " + Quoted(m_path);
        return false;
    }
    const std::string before = EndMarker();
    const std::size_t heldBefore = syncLater ? syncLater->size() : 0;
    m_syncLater = syncLater;
    bool written = true;
    for (const std::string& line : lines)
        if (!(written = m_fd >= 0 && WriteLine(line))) break;
    m_syncLater = nullptr;
    if (written && syncLater) {
        const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0) syncLater->push_back(copy);
        else written = false;
    }
    if (!written || (!syncLater && ::fdatasync(m_fd) != 0)) {
        problem = "cannot write to " + Quoted(m_path) + " (" + std::strerror(errno) + ")";
        if (syncLater) {
            for (std::size_t i = heldBefore; i < syncLater->size(); ++i) ::close((*syncLater)[i]);
            syncLater->resize(heldBefore);
        }
        Close();
        RollBackTo(before);
        ReportFailure(problem);
        return false;
    }
    m_failureReported = false;
    return true;
}

std::string JsonLinesFile::EndMarker() {
    if (m_fd < 0 && !EnsureOpen()) return {};
    struct stat info{};
    if (::fstat(m_fd, &info) != 0) return {};
    return std::to_string(static_cast<std::uint64_t>(info.st_ino)) + " " + std::to_string(m_size);
}

std::int64_t JsonLinesFile::RollBackTo(const std::string& marker) {
    std::uint64_t inode = 0;
    long long size = 0;
    if (std::sscanf(marker.c_str(), "%" SCNu64 " %lld", &inode, &size) != 2 || size < 0) return 0;
    const bool wasOpen = m_fd >= 0;
    Close();
    std::int64_t cut = 0;
    std::uint64_t currentInode = 0, rotatedInode = 0;
    std::int64_t currentSize = 0, rotatedSize = 0;
    const bool current = EndOf(m_path, currentInode, currentSize);
    if (current && currentInode == inode) {
        if (currentSize > size && CutTo(m_path, size)) cut = currentSize - size;
    } else if (EndOf(RotatedPath(), rotatedInode, rotatedSize) && rotatedInode == inode) {
        // Rotated since: the newer file holds only what came after the marker.
        if (rotatedSize > size && CutTo(RotatedPath(), size)) cut += rotatedSize - size;
        if (current && currentSize > 0 && CutTo(m_path, 0)) cut += currentSize;
    }
    if (wasOpen) EnsureOpen();
    return cut;
}

// --- OutboxFile -------------------------------------------------------------------------------------

/// One save's lines for one outbox, written by the disk writer before the save commits.
class OutboxFile::Lines final : public Engine::PreferenceStore::SaveCompanion::Work {
public:
    Lines(std::shared_ptr<JsonLinesFile> file, std::string endKey, std::vector<std::string> lines)
        : m_file(std::move(file)), m_endKey(std::move(endKey)), m_lines(std::move(lines)) {}

    ~Lines() override { CloseAll(); }

    bool Write(std::vector<std::pair<std::string, std::string>>& values, std::string& problem) override {
        m_before = m_file->EndMarker();
        if (!m_file->AppendLines(m_lines, problem, &m_toSync)) return false;
        values.emplace_back(m_endKey, m_file->EndMarker());
        return true;
    }
    void Undo() override {
        CloseAll();
        m_file->RollBackTo(m_before);
    }
    void Sync() override {
        for (const int fd : m_toSync)
            if (::fdatasync(fd) != 0) Warn("cannot sync an outbox to disk (" + std::string(std::strerror(errno)) + ")");
        CloseAll();
    }

private:
    void CloseAll() {
        for (const int fd : m_toSync) ::close(fd);
        m_toSync.clear();
    }

    std::shared_ptr<JsonLinesFile> m_file;
    std::string m_endKey;
    std::vector<std::string> m_lines;
    std::string m_before;
    std::vector<int> m_toSync;  // descriptors of the files written, for the writer's sync
};

OutboxFile::OutboxFile(std::filesystem::path path, std::int64_t maxBytes)
    : m_path(std::move(path)), m_file(std::make_shared<JsonLinesFile>(m_path, maxBytes)) {
    if (m_path.empty()) return;
    // Where the last recorded save left this outbox: anything after it was written by a run that
    // ended before its store recorded it.
    const std::string recorded = Engine::PreferenceStore::Main().GetString(EndKey());
    if (!recorded.empty()) m_file->RollBackOnOpen(recorded);
}

OutboxFile::~OutboxFile() {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    if (!m_lines.empty()) store.Save();  // the lines of this frame still go out with their save
    store.RemoveSaveCompanion(*this);
}

std::string OutboxFile::EndKey() const { return "Analytics_Outbox_End_" + m_path.filename().string(); }

bool OutboxFile::Append(const Engine::Json& object) {
    if (m_path.empty()) return false;
    m_lines.push_back(Engine::JsonDetail::DumpRecord(object, false) + '\n');
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    store.AddSaveCompanion(*this);
    store.RequestSave();
    return true;
}

std::unique_ptr<Engine::PreferenceStore::SaveCompanion::Work> OutboxFile::TakeWork() {
    if (m_lines.empty()) return nullptr;
    std::vector<std::string> lines;
    lines.swap(m_lines);
    return std::make_unique<Lines>(m_file, EndKey(), std::move(lines));
}

}  // namespace Kitwork::Analytics
