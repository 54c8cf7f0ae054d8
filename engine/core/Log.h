#pragma once
// Engine log with levels. Messages at or above the current level go to the sink (stderr by default);
// tests install their own sink to read what was logged.
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

/// Severity of a log message, lowest first; `None` as a level silences the log.
enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Messages below `level` are dropped.
    static void SetLevel(LogLevel level);
    /// The current threshold.
    static LogLevel Level();
    /// Parses "debug", "info", "warning", "error" or "none"; false when the text names no level.
    static bool TryParseLevel(std::string_view text, LogLevel& out);
    /// Replaces the sink; an empty sink restores the default (stderr).
    static void SetSink(Sink sink);

    /// Writes a debug message.
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    /// Writes an informational message.
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    /// Writes a warning.
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    /// Writes an error.
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    /// Writes a message at `level` if the threshold lets it through.
    static void Write(LogLevel level, std::string_view message);
};

}  // namespace Engine
