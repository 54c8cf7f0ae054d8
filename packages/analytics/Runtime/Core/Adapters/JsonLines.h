#pragma once
// Appending JSON objects to a file, one per line: the desktop stand-ins for the outside services
// record what they were handed this way (their outboxes).
#include <cstdint>
#include <filesystem>
#include <string>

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

/// An append-only file of JSON lines that loses no line to a crash or a kill. Main thread only.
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
/// - A file deleted or renamed by someone else while open is opened again at its path.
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
    void ReportFailure(const std::string& what);

    std::filesystem::path m_path;
    std::int64_t m_maxBytes;
    int m_fd = -1;
    std::int64_t m_size = 0;  // bytes in the open file
    bool m_failureReported = false;
    std::string m_line;  // reused for every line
};

}  // namespace Kitwork::Analytics
