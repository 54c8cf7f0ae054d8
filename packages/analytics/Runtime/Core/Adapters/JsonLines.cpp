#include "packages/analytics/Runtime/Core/Adapters/JsonLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/StoredDataChanges.h"
#include "engine/platform/DataDirectory.h"
#include "packages/analytics/Runtime/Core/AnalyticsLog.h"

namespace Kitwork::Analytics {
namespace {

/// Writes all of `data` at the end of `fd` (append mode); false with errno set on failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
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

}  // namespace

std::filesystem::path AnalyticsDataFile(const char* fileName) {
    const std::filesystem::path folder = Engine::DataDirectory::Get();
    if (folder.empty()) return {};
    return folder / "analytics" / fileName;
}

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

JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::int64_t maxBytes)
    : m_path(std::move(path)), m_maxBytes(maxBytes > 0 ? maxBytes : 1) {}

JsonLinesFile::~JsonLinesFile() { Close(); }

std::filesystem::path JsonLinesFile::RotatedPath() const {
    std::filesystem::path rotated = m_path;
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
    AnalyticsLog::Warning(what + "; its lines are dropped until it can be written");
}

bool JsonLinesFile::OpenFile() {
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    const int fd = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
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
            AnalyticsLog::Warning(Quoted(m_path) + " ended in a torn line; it is kept and closed with a line break");
        }
    }
    return true;
}

bool JsonLinesFile::StillAtPath() const {
    struct stat opened{}, atPath{};
    if (::fstat(m_fd, &opened) != 0 || ::stat(m_path.c_str(), &atPath) != 0) return false;
    return opened.st_dev == atPath.st_dev && opened.st_ino == atPath.st_ino;
}

bool JsonLinesFile::EnsureOpen() {
    if (m_fd >= 0 && !StillAtPath()) Close();
    return m_fd >= 0 || OpenFile();
}

bool JsonLinesFile::Rotate() {
    Close();
    std::error_code ec;
    std::filesystem::rename(m_path, RotatedPath(), ec);
    if (ec) AnalyticsLog::Warning("cannot rotate " + Quoted(m_path) + " (" + ec.message() + "); it keeps growing");
    return OpenFile();
}

bool JsonLinesFile::Append(const Engine::Json& object) { return AppendLine(Engine::JsonDetail::DumpRecord(object, false)); }

bool JsonLinesFile::AppendLine(std::string_view line) {
    if (m_path.empty()) return false;
    m_line.clear();
    m_line.append(line.data(), line.size());
    m_line.push_back('\n');
    if (!EnsureOpen()) return false;
    const auto bytes = static_cast<std::int64_t>(m_line.size());
    if (m_size > 0 && m_size + bytes > m_maxBytes && !Rotate()) return false;
    // One write of the whole line: in append mode it lands at the end in one piece.
    if (!WriteAll(m_fd, m_line.data(), m_line.size()) || ::fdatasync(m_fd) != 0) {
        const std::string reason = std::strerror(errno);
        Close();
        ReportFailure("cannot write to " + Quoted(m_path) + " (" + reason + ")");
        return false;
    }
    m_size += bytes;
    m_failureReported = false;
    Engine::StoredDataChanges::Notify();
    return true;
}

}  // namespace Kitwork::Analytics
