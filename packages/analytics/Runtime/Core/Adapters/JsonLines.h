#pragma once
// Appending JSON objects to a file, one per line: the desktop stand-ins for the outside services
// record what they were handed this way.
#include <filesystem>
#include <fstream>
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

/// An append-only file of JSON lines, opened (with its folder) on the first line. A file that cannot be
/// opened or written is reported once and its lines are dropped. Main thread only.
class JsonLinesFile {
public:
    /// A file at `path`; an empty path records nothing.
    explicit JsonLinesFile(std::filesystem::path path) : m_path(std::move(path)) {}
    /// Flushes and closes.
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Appends `object` compactly as one line (buffered until Flush).
    void Append(const Engine::Json& object);
    /// Writes buffered lines to the file.
    void Flush();
    /// Where the lines go.
    const std::filesystem::path& Path() const { return m_path; }

private:
    bool Open();
    std::filesystem::path m_path;
    std::ofstream m_out;
    bool m_failed = false;
};

}  // namespace Kitwork::Analytics
