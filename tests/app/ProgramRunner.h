#pragma once
// Runs the built program (DUSTWAIN_BINARY) as a child process with arguments, in a fresh temporary
// folder, and reports its exit code and what it wrote to stdout and stderr.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace AppTests {

using ScratchFolder = TestSupport::TempFolder;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& path) { return TestSupport::ReadBytes(path); }

/// Single-quotes an argument for the shell.
inline std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out.append("'\\''");
        else
            out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

/// An environment setting for children that open SDL's video system: the X11, D-Bus and GL libraries
/// it loads keep some memory to the end (no fault of ours, and beyond reach of suppressions once a
/// driver is unloaded), so leak checking is off for such a child only; headless runs keep it.
inline constexpr const char* NoLeakChecksForVideo = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";

/// Runs `prefix binary args...` through the shell in the scratch folder; `prefix` may set the
/// environment or wrap the program (xvfb-run). Stored data goes to the scratch folder unless the
/// arguments say otherwise.
inline RunResult RunBinary(const std::string& binary, const ScratchFolder& scratch, const std::vector<std::string>& args,
                           const std::string& prefix = "") {
    std::string command = prefix;
    command.append(" ").append(Quote(binary));
    bool hasDataDir = false;
    for (const std::string& arg : args) {
        command.append(" ").append(Quote(arg));
        hasDataDir = hasDataDir || arg == "--data-dir";
    }
    if (!hasDataDir) command.append(" --data-dir ").append(Quote((scratch.Path() / "data").string()));
    const auto out = scratch.Path() / "stdout.txt", err = scratch.Path() / "stderr.txt";
    std::string line = "cd ";
    line += Quote(scratch.Path().string());
    line += " && ";
    line += command;
    line += " >";
    line += Quote(out.string());
    line += " 2>";
    line += Quote(err.string());
    line += " </dev/null";
    command = std::move(line);
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    return result;
}

/// Runs the built program (see RunBinary).
inline RunResult RunProgram(const ScratchFolder& scratch, const std::vector<std::string>& args, const std::string& prefix = "") {
    return RunBinary(DUSTWAIN_BINARY, scratch, args, prefix);
}

/// Width and height of a PNG file from its header; false when it is not a PNG.
inline bool PngSize(const std::filesystem::path& path, int& width, int& height) {
    const std::string bytes = ReadAll(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    width = static_cast<int>(be32(16));
    height = static_cast<int>(be32(20));
    return true;
}

}  // namespace AppTests
