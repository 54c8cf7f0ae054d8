/*
 * Filters each message against one process-wide threshold, then hands it to the installed sink or,
 * when there is none, prints it to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {
namespace {
LogLevel g_level = LogLevel::Info;
// Built on first use, so code that logs during static initialisation still finds a constructed
// sink.
Log::Sink& SinkSlot() {
    static Log::Sink sink;
    return sink;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::None: return "none";
    }
    return "?";
}
}  // namespace

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

bool Log::TryParseLevel(std::string_view text, LogLevel& out) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::None})
        if (text == LevelName(level)) {
            out = level;
            return true;
        }
    return false;
}

void Log::SetSink(Sink sink) { SinkSlot() = std::move(sink); }

void Log::Write(LogLevel level, std::string_view message) {
    // The second test is for a message written at None itself: as the highest value it would pass
    // every threshold.
    if (level < g_level || level == LogLevel::None) return;
    if (auto& sink = SinkSlot()) {
        sink(level, message);
        return;
    }
    // A string_view need not end in NUL, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace Engine
