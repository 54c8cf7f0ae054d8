#pragma once
// Shared pieces of the fuzz targets. Each target feeds arbitrary bytes to one reader of outside data
// and aborts (a crash libFuzzer saves) when the reader breaks a promise it makes: an exception other
// than its documented error, a record that does not survive being written and read back, a record
// that lookups cannot find.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace FuzzSupport {

/// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Routes the engine log into a sink that only looks at each message: readers log refusals, and a line
/// per input would drown libFuzzer's own output and slow every run.
inline void QuietLogs() {
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view message) {
        volatile std::size_t length = message.size();
        (void)length;
    });
}

/// Reports a broken promise of the reader and aborts, so that libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/// Fails unless `condition` holds.
inline void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

/// The repository's content folder (resources named by other resources resolve there).
inline const char* ContentRoot() { return DUSTWAIN_SOURCE_DIR "/content"; }

}  // namespace FuzzSupport
