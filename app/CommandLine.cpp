/*
 * Turns the argument list into an Options value and a CommandLineAction, and builds the help text
 * from the same table. ParseCommandLine splits an argument into name and value, looks the name up
 * in Rows and hands the value to that row's read function, which checks it and stores it in
 * Options. Once the arguments are all read, CheckCombination judges them together, so their order
 * on the command line doesn't matter there. Failures travel back as false plus a message in
 * `error`, and nothing is printed here. A new option is a new row: the parser and OptionsHelp both
 * pick it up from the table.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"

namespace Dustwain::App {

// The build's default for --debug-menu, as its help line writes it.
#ifdef NDEBUG
#define DEFAULT_DEBUG_MENU_TEXT "off"
#else
// A macro rather than a constant, because the --debug-menu help joins it to the neighbouring
// string literals at compile time.
#define DEFAULT_DEBUG_MENU_TEXT "on"
#endif
// The header picks the default mode and the lines above pick its text, each with its own NDEBUG
// test. This stops the build if one says off and the other doesn't.
static_assert((DefaultDebugMenuMode == DebugMenuMode::Off) == (std::string_view(DEFAULT_DEBUG_MENU_TEXT) == "off"));

namespace {

// Strict whole-text parse for integers. from_chars takes no leading space and no plus sign, and a
// minus only for signed types, so "-1" fails for a uint64_t. A number too large for T comes back
// in ec. On false, `out` may still have changed ("12x" stores 12), so callers pass a local.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // ptr == end refuses trailing text: "600f" stops at the f, one short of the end.
    return ec == std::errc() && ptr == end && !text.empty();
}

// Takes what std::stod takes, provided the whole text is used. As in ParseNumber, `out` can hold a
// value even when the result is false.
bool ParseDouble(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        // stod reads "inf" and "nan" as numbers, so isfinite is needed to refuse them. For "5s"
        // `used` is 1 and the size is 2, which fails as well.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        // stod throws when there is no number at all and when the value is out of range, such as
        // 1e999. Both count as a plain refusal.
        return false;
    }
}

// Splits at the first x: "540x960" gives "540" and "960", while "1x2x3" leaves "2x3", which
// ParseNumber refuses. Each side must lie in 64..8192, ends included. The outputs are written only
// after every check, so a refused text leaves the caller's size as it was.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // With the x at the very end, x + 1 equals the length; substr allows that and returns an empty
    // string, which ParseNumber refuses.
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

// Reads exactly four integers >= 0 separated by commas. `out` fills up as it goes, so after a
// false result it may hold some of the new values.
bool ParseSafeArea(const std::string& text, std::array<int, 4>& out) {
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i == 3;
        // The first three parts must end at a comma and the fourth must not. "1,2,3" fails at i =
        // 2, where no comma is left, and "1,2,3,4,5" fails at i = 3, where one still is.
        if (last != (comma == std::string::npos)) return false;
        const std::string part = text.substr(start, last ? std::string::npos : comma - start);
        if (!ParseNumber(part, out[static_cast<std::size_t>(i)]) || out[static_cast<std::size_t>(i)] < 0) return false;
        // After the fourth part comma is npos and this wraps to 0, but the loop ends there and
        // start isn't read again.
        start = comma + 1;
    }
    return true;
}

/// Reads one option's value into the options; false with `error` naming the option and the value.
using ReadValue = bool (*)(const std::string& value, Options& options, std::string& error);

/// One option: its name, the name of its value (none for a switch), its lines of help, and how its
/// value is read and checked (a switch sets what it stands for). --help and --version answer instead
/// of running, once the whole command line was read (a bad argument wins over them).
struct OptionRow {
    const char* name;
    const char* valueName;  // nullptr: a switch that takes no value
    const char* help;       // lines after the first are indented under it
    ReadValue read;         // nullptr for the answers
    // Stays Run for the ordinary rows, so they raise neither the help nor the version flag in
    // ParseCommandLine.
    CommandLineAction answer = CommandLineAction::Run;
};

// Returns false in each case, so a check can set the message and fail in one return statement.
bool Refuse(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

/// A value that names a file or folder: any text but the empty one.
template <std::string Options::*Field>
bool ReadName(const std::string& value, Options& options, std::string& error, const char* option) {
    // An empty string in these Options fields means the option wasn't given, so `--level=` must be
    // refused instead of being stored as if absent.
    if (value.empty()) return Refuse(error, std::string("option ") + option + " needs a non-empty value");
    options.*Field = value;
    return true;
}

// The rows, in the order --help lists them.
const OptionRow Rows[] = {
    {"--headless", nullptr,
     "run without a window (fixed frame time of 1/60 s; 600 frames unless told,\n"
     "or with --autoplay until the run's end popup)",
     [](const std::string&, Options& o, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--frames", "N", "stop after N frames",
     [](const std::string& v, Options& o, std::string& error) {
         std::int64_t frames = 0;
         if (!ParseNumber(v, frames) || frames < 0)
             return Refuse(error, "option --frames needs a whole number of frames >= 0, not '" + v + "'");
         // The field is an optional, so --frames 0 remains distinct from no --frames at all.
         o.frames = frames;
         return true;
     }},
    {"--seconds", "S", "stop after S seconds of frame time (1/60 s per frame when headless)",
     [](const std::string& v, Options& o, std::string& error) {
         double seconds = 0;
         if (!ParseDouble(v, seconds) || seconds < 0)
             return Refuse(error, "option --seconds needs a number of seconds >= 0, not '" + v + "'");
         o.seconds = seconds;
         return true;
     }},
    {"--autoplay", nullptr,
     "play through simulated input only (it presses PLAY on the title); headless,\n"
     "the run ends at its end popup",
     [](const std::string&, Options& o, std::string&) {
         o.autoplay = true;
         return true;
     }},
    {"--campaign", nullptr,
     "with --autoplay: a won level goes on to the next, Level1 to Level3 in one\n"
     "process; a loss, or the win of Level3, ends the run",
     [](const std::string&, Options& o, std::string&) {
         o.campaign = true;
         return true;
     }},
    {"--autoplay-style", "S",
     "with --autoplay: normal (default), idle (never rides or uses a skill, picks\n"
     "perk cards at random) or no-pickups (never carries a pickup to the wagons)",
     [](const std::string& v, Options& o, std::string& error) {
         // The style is kept as text. Even "normal" makes the field non-empty, so CheckCombination
         // then asks for --autoplay too.
         if (v != "normal" && v != "idle" && v != "no-pickups")
             return Refuse(error, "option --autoplay-style needs normal, idle or no-pickups, not '" + v + "'");
         o.autoplayStyle = v;
         return true;
     }},
    {"--seed", "N", "seed the random source; the same seed gives the same run",
     [](const std::string& v, Options& o, std::string& error) {
         // Unsigned 64 bits: seeds run from 0 to 18446744073709551615.
         std::uint64_t seed = 0;
         if (!ParseNumber(v, seed)) return Refuse(error, "option --seed needs a whole number >= 0, not '" + v + "'");
         o.seed = seed;
         return true;
     }},
    {"--screenshot", "FILE.png", "write the last frame as PNG (a .png name, checked before the run)",
     [](const std::string& v, Options& o, std::string& e) { return ReadName<&Options::screenshotPath>(v, o, e, "--screenshot"); }},
    {"--summary", "FILE.json", "write the run's facts as JSON at the end",
     [](const std::string& v, Options& o, std::string& e) { return ReadName<&Options::summaryPath>(v, o, e, "--summary"); }},
    {"--record", "FILE", "write the run's seed, build and input to FILE at the end (a replay)",
     [](const std::string& v, Options& o, std::string& e) { return ReadName<&Options::recordPath>(v, o, e, "--record"); }},
    {"--replay", "FILE",
     "play a replay back: the same scene, size, seed and input, so the run repeats\n"
     "exactly; one made by another build, or a corrupt one, is refused (exit 2)",
     [](const std::string& v, Options& o, std::string& e) { return ReadName<&Options::replayPath>(v, o, e, "--replay"); }},
    {"--data-dir", "DIR", "keep stored data in DIR (default: $XDG_DATA_HOME/dustwain)",
     [](const std::string& v, Options& o, std::string& e) { return ReadName<&Options::dataDir>(v, o, e, "--data-dir"); }},
    {"--content-dir", "DIR",
     "read settings and levels from DIR (default: the content/ folder beside the\n"
     "program, then share/dustwain/content of the installation, then the source\n"
     "tree's, and only then ./content)",
     [](const std::string& v, Options& o, std::string& e) { return ReadName<&Options::contentDir>(v, o, e, "--content-dir"); }},
    {"--level", "NAME",
     "start the scene NAME, in any case (default: the title screen \"Title\" in a\n"
     "window, the level \"Level1\" headless): Level1, Level2, Level3, Title, Shop\n"
     "or a sample scene; an unknown name lists the scenes there are",
     [](const std::string& v, Options& o, std::string& e) { return ReadName<&Options::level>(v, o, e, "--level"); }},
    {"--size", "WxH",
     "window or headless surface size in pixels (default 540x960; a window is\n"
     "made smaller, keeping its shape, when the screen has less room)",
     [](const std::string& v, Options& o, std::string& error) {
         if (!ParseSize(v, o.width, o.height))
             return Refuse(error, "option --size needs WIDTHxHEIGHT between 64 and 8192, not '" + v + "'");
         // Width and height can't show whether --size was given, since 540x960 is also the
         // default. The --replay check needs to know.
         o.sizeGiven = true;
         return true;
     }},
    {"--safe-area", "L,R,B,T", "simulate screen cut-outs of that many pixels (they must leave room)",
     [](const std::string& v, Options& o, std::string& error) {
         // Parsed into a local, so a half-read list never reaches the options. Whether the insets
         // fit is left to CheckCombination, because a --size may still follow.
         std::array<int, 4> area{};
         if (!ParseSafeArea(v, area))
             return Refuse(error, "option --safe-area needs four pixel insets LEFT,RIGHT,BOTTOM,TOP, not '" + v + "'");
         o.safeArea = area;
         return true;
     }},
    {"--log-level", "LEVEL", "debug, info, warning, error or none (default info)",
     [](const std::string& v, Options& o, std::string& error) {
         // Parsed only to test the name; the options keep the text itself.
         Engine::LogLevel level;
         if (!Engine::Log::TryParseLevel(v, level))
             return Refuse(error, "option --log-level needs debug, info, warning, error or none, not '" + v + "'");
         o.logLevel = v;
         return true;
     }},
    {"--debug-menu", "MODE",
     "the debug menu for developers and testers (level-ups, coins, an\n"
     "invulnerable convoy, any perk): on shows its floating button, off hides it,\n"
     "open starts with its panel open; a Release build (./run) starts with off,\n"
     "a Debug build with on (this build: " DEFAULT_DEBUG_MENU_TEXT ")",
     [](const std::string& v, Options& o, std::string& error) {
         if (v == "on") o.debugMenu = DebugMenuMode::On;
         else if (v == "off") o.debugMenu = DebugMenuMode::Off;
         else if (v == "open") o.debugMenu = DebugMenuMode::Open;
         else return Refuse(error, "option --debug-menu needs on, off or open, not '" + v + "'");
         return true;
     }},
    {"--help", nullptr, "show this text", nullptr, CommandLineAction::Help},
    {"--version", nullptr, "show the version", nullptr, CommandLineAction::Version},
};

/// The row of `name` ("-h" is short for --help); null when there is none.
const OptionRow* FindRow(const std::string& name) {
    // Only the bare "-h" is mapped. ParseCommandLine splits at '=' only after a leading "--", so
    // "-h=1" arrives here whole and finds no row.
    const std::string wanted = name == "-h" ? "--help" : name;
    // Names must match exactly, case included; there are no abbreviations.
    for (const OptionRow& row : Rows)
        if (wanted == row.name) return &row;
    return nullptr;
}

/// What the options mean together: refuses the combinations that cannot run.
bool CheckCombination(const Options& options, std::string& error) {
    // Runs after the last argument, when each field has its final value. The first clash found is
    // the one reported.
    if (options.frames && options.seconds) return Refuse(error, "options --frames and --seconds cannot be used together");
    // When both --campaign and --autoplay-style are given without --autoplay, the message names
    // --campaign.
    if ((options.campaign || !options.autoplayStyle.empty()) && !options.autoplay)
        return Refuse(error, std::string("option ") + (options.campaign ? "--campaign" : "--autoplay-style") +
                                 " needs --autoplay (it tells the built-in player what to do)");
    // Measured against the size in the options, which is the default 540x960 unless --size changed
    // it.
    if (options.safeArea && !CheckSafeAreaFits(*options.safeArea, options.width, options.height, error)) return false;
    if (!options.replayPath.empty()) {
        // A replay carries its own scene, size and seed, and its input replaces every other.
        const char* clash = options.seed ? "--seed" : !options.level.empty() ? "--level" : options.sizeGiven ? "--size"
                            : options.autoplay ? "--autoplay" : !options.recordPath.empty() ? "--record" : nullptr;
        // clash holds the first match in the order tested above: with both --seed and --size, the
        // message names --seed.
        if (clash) return Refuse(error, std::string("option --replay cannot be combined with ") + clash + " (the replay carries its own run)");
    }
    return true;
}

/// The options part of --help, from the rows: the name and value in a column of 22, the help beside.
std::string OptionsHelp() {
    constexpr std::size_t column = 22;
    std::string text;
    for (const OptionRow& row : Rows) {
        std::string head = std::string(row.name) + (row.valueName ? std::string(" ") + row.valueName : "");
        // Pads to 21 characters; the space added below makes 22. "--frames N" has 10 and gets 11
        // spaces, and "--screenshot FILE.png" fills all 21. max stops resize from cutting a longer
        // head.
        head.resize(std::max(column - 1, head.size()), ' ');
        text += "  " + head + " ";
        // A newline in the help becomes a newline plus 2 + 22 spaces, the same offset at which the
        // row's first help line starts.
        for (const char* c = row.help; *c; ++c) text += *c == '\n' ? "\n  " + std::string(column, ' ') : std::string(1, *c);
        text += "\n";
    }
    return text;
}

}  // namespace

// On Error, `options` keeps what earlier arguments set. A repeated option overwrites its earlier
// value, so `--seed 1 --seed 2` ends with seed 2.
CommandLineAction ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
    // Only noted during the loop, so that later arguments are still checked before the answer is
    // given.
    bool help = false, version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --name=value or --name value; a switch takes none.
        std::string name = args[i];
        // An optional tells `--name=` (an empty value) from `--name` (none yet).
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Splits at the first '=', so a value may contain more: `--data-dir=a=b` gives "a=b".
            if (const auto equals = name.find('='); equals != std::string::npos) {
                inlineValue = name.substr(equals + 1);
                name.resize(equals);
            }
        }
        const OptionRow* row = FindRow(name);
        if (!row) {
            error = "unknown option '" + args[i] + "' (see --help)";
            return CommandLineAction::Error;
        }
        std::string value;
        // Without this, `--headless=0` would turn headless on, since a switch's read ignores its
        // value.
        if (!row->valueName && inlineValue) {
            error = "option " + name + " takes no value";
            return CommandLineAction::Error;
        }
        if (row->valueName) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like, so `--frames -5` gets the row's
                // range message. Advancing i keeps the loop from reading it again as an option.
                value = args[++i];
            } else {
                error = "option " + name + " needs a value";
                return CommandLineAction::Error;
            }
        }
        // Help and version rows have no read function, hence the null test.
        if (row->read && !row->read(value, options, error)) return CommandLineAction::Error;
        help = help || row->answer == CommandLineAction::Help;
        version = version || row->answer == CommandLineAction::Version;
    }
    if (!CheckCombination(options, error)) return CommandLineAction::Error;
    // Help wins when both it and --version were given.
    if (help) return CommandLineAction::Help;
    if (version) return CommandLineAction::Version;
    return CommandLineAction::Run;
}

bool CheckSafeAreaFits(const std::array<int, 4>& insets, int width, int height, std::string& error) {
    // Summed in 64 bits: each inset may be as large as an int.
    const long long across = static_cast<long long>(insets[0]) + insets[1];
    const long long upDown = static_cast<long long>(insets[2]) + insets[3];
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Equality fails too: insets of 300 and 240 make 540, which leaves no column of pixels on a
    // 540 wide screen.
    if (across >= width) {
        error = "option --safe-area: left + right insets (" + std::to_string(across) + " px) leave no room on a " + size + " screen";
        return false;
    }
    if (upDown >= height) {
        error = "option --safe-area: bottom + top insets (" + std::to_string(upDown) + " px) leave no room on a " + size + " screen";
        return false;
    }
    return true;
}

// The literal opens on the same line as its text, so the output has no blank first line.
// OptionsHelp ends with a newline and the closing literal starts with one, which puts an empty
// line before the exit codes.
std::string HelpText() {
    return R"(Usage: dustwain [options]

Plays Dustwain in a window sized to fit the screen. With --headless the same game runs without a
window, drawing on an offscreen surface only the frames it writes, for tests and tools. Without
--headless a display is needed (DISPLAY on Linux); with none the program stops with exit code 2.

Keys in the window:
  W A S D, arrows       ride
  1 2 3                 the skills: frenzy, slowdown, accelerate
  F11                   fullscreen and back
  Escape                in the level: the pause panel (resume, restart, quit); elsewhere quit
                        (the pause button at the top right opens the panel too)
  M                     mute and unmute
A gamepad works too, plugged in at any time: left stick rides, X Y B the skills, Start pauses,
d-pad and A choose among a popup's buttons.

Options:
)" + OptionsHelp() + R"(
Exit codes: 0 done, 2 bad arguments, broken content or no display, 1 internal error (or a
screenshot that could not be written at the end).
)";
}

}  // namespace Dustwain::App
