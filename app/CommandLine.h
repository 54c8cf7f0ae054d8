#pragma once
// The program's command line: one table row per option (its name, its value, its help text and how
// its value is read and checked), from which the parser and --help both work. Parsing never exits or
// prints: it returns what to do and, for a bad command line, a message that names the offending
// argument (the program then exits with code 2).
#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/Run/GameStart.h"

namespace Dustwain::App {

/// What --debug-menu asks for: the floating debug button (on), none (off), or the panel open from the
/// start (open).
using DebugMenuMode = Orbelle::Dustwain::Run::DebugMenuMode;

/// The debug menu is for developers and testers: a Debug build shows its button unless told otherwise;
/// a Release build, the one players get, starts without it.
#ifdef NDEBUG
inline constexpr DebugMenuMode DefaultDebugMenuMode = DebugMenuMode::Off;
#else
inline constexpr DebugMenuMode DefaultDebugMenuMode = DebugMenuMode::On;
#endif

/// Everything the command line can set.
struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;  // --frames N
    std::optional<double> seconds;       // --seconds S (game seconds at the fixed frame time)
    bool autoplay = false;
    bool campaign = false;        // --campaign: the built-in player goes on after a win
    std::string autoplayStyle;    // --autoplay-style normal|idle|no-pickups ("" normal)
    std::optional<std::uint64_t> seed;
    std::string screenshotPath;
    std::string summaryPath;
    std::string dataDir;
    std::string contentDir;
    std::string level;
    std::string recordPath;  // --record FILE
    std::string replayPath;  // --replay FILE
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --size was on the command line
    std::string logLevel;
    std::optional<std::array<int, 4>> safeArea;  // --safe-area L,R,B,T in pixels
    DebugMenuMode debugMenu = DefaultDebugMenuMode;  // --debug-menu on|off|open
};

/// What the parsed command line asks for.
enum class CommandLineAction { Run, Help, Version, Error };

/// Parses argv[1..]; on Error, `error` says what is wrong and names the argument.
CommandLineAction ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

/// Checks that the insets (left, right, bottom, top) leave room on a screen of that size: left + right
/// below the width and bottom + top below the height. False with `error` naming --safe-area.
bool CheckSafeAreaFits(const std::array<int, 4>& insets, int width, int height, std::string& error);

/// The text of --help.
std::string HelpText();

}  // namespace Dustwain::App
