#pragma once
// The module's log: engine log messages prefixed "Analytics: ", filtered by a level of the module's
// own so that the module can be quietened without touching the rest of the program.
#include <string_view>

#include "engine/core/Log.h"

namespace Kitwork::Analytics {

class AnalyticsLog {
public:
    /// Messages of the module below `level` are dropped (default: Info).
    static void SetLevel(Engine::LogLevel level) { s_level = level; }
    /// The module's threshold.
    static Engine::LogLevel Level() { return s_level; }
    /// Writes a debug message.
    static void Debug(std::string_view message) { Write(Engine::LogLevel::Debug, message); }
    /// Writes an informational message.
    static void Info(std::string_view message) { Write(Engine::LogLevel::Info, message); }
    /// Writes a warning.
    static void Warning(std::string_view message) { Write(Engine::LogLevel::Warning, message); }
    /// Writes an error.
    static void Error(std::string_view message) { Write(Engine::LogLevel::Error, message); }
    /// Writes a message at `level` if the module's threshold lets it through.
    static void Write(Engine::LogLevel level, std::string_view message);

private:
    static inline Engine::LogLevel s_level = Engine::LogLevel::Info;
};

}  // namespace Kitwork::Analytics
