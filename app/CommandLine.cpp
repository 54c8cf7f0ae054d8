#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace Dustwain::App {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseDouble(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

bool ParseSafeArea(const std::string& text, std::array<int, 4>& out) {
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i == 3;
        if (last != (comma == std::string::npos)) return false;
        const std::string part = text.substr(start, last ? std::string::npos : comma - start);
        if (!ParseNumber(part, out[static_cast<std::size_t>(i)]) || out[static_cast<std::size_t>(i)] < 0) return false;
        start = comma + 1;
    }
    return true;
}

}  // namespace

CommandLineAction ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string& error) {
    bool help = false, version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            const auto equals = arg.find('=');
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
                arg = arg.substr(0, equals);
                hasInlineValue = true;
            }
        }
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto noValue = [&]() {
            if (!hasInlineValue) return true;
            error = "option " + arg + " takes no value";
            return false;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return CommandLineAction::Error;
            help = true;
        } else if (arg == "--version") {
            if (!noValue()) return CommandLineAction::Error;
            version = true;
        } else if (arg == "--headless") {
            if (!noValue()) return CommandLineAction::Error;
            options.headless = true;
        } else if (arg == "--autoplay") {
            if (!noValue()) return CommandLineAction::Error;
            options.autoplay = true;
        } else if (arg == "--campaign") {
            if (!noValue()) return CommandLineAction::Error;
            options.campaign = true;
        } else if (arg == "--autoplay-style") {
            if (!takeValue(text)) return CommandLineAction::Error;
            if (text != "normal" && text != "idle" && text != "no-pickups") {
                error = "option --autoplay-style needs normal, idle or no-pickups, not '" + text + "'";
                return CommandLineAction::Error;
            }
            options.autoplayStyle = text;
        } else if (arg == "--frames") {
            if (!takeValue(text)) return CommandLineAction::Error;
            std::int64_t frames = 0;
            if (!ParseNumber(text, frames) || frames < 0) {
                error = "option --frames needs a whole number of frames >= 0, not '" + text + "'";
                return CommandLineAction::Error;
            }
            options.frames = frames;
        } else if (arg == "--seconds") {
            if (!takeValue(text)) return CommandLineAction::Error;
            double seconds = 0;
            if (!ParseDouble(text, seconds) || seconds < 0) {
                error = "option --seconds needs a number of seconds >= 0, not '" + text + "'";
                return CommandLineAction::Error;
            }
            options.seconds = seconds;
        } else if (arg == "--seed") {
            if (!takeValue(text)) return CommandLineAction::Error;
            std::uint64_t seed = 0;
            if (!ParseNumber(text, seed)) {
                error = "option --seed needs a whole number >= 0, not '" + text + "'";
                return CommandLineAction::Error;
            }
            options.seed = seed;
        } else if (arg == "--screenshot" || arg == "--summary" || arg == "--data-dir" || arg == "--content-dir" ||
                   arg == "--level" || arg == "--record" || arg == "--replay") {
            if (!takeValue(text)) return CommandLineAction::Error;
            if (text.empty()) {
                error = "option " + arg + " needs a non-empty value";
                return CommandLineAction::Error;
            }
            if (arg == "--screenshot") options.screenshotPath = text;
            else if (arg == "--summary") options.summaryPath = text;
            else if (arg == "--data-dir") options.dataDir = text;
            else if (arg == "--content-dir") options.contentDir = text;
            else if (arg == "--record") options.recordPath = text;
            else if (arg == "--replay") options.replayPath = text;
            else options.level = text;
        } else if (arg == "--size") {
            if (!takeValue(text)) return CommandLineAction::Error;
            if (!ParseSize(text, options.width, options.height)) {
                error = "option --size needs WIDTHxHEIGHT between 64 and 8192, not '" + text + "'";
                return CommandLineAction::Error;
            }
            options.sizeGiven = true;
        } else if (arg == "--log-level") {
            if (!takeValue(text)) return CommandLineAction::Error;
            Engine::LogLevel level;
            if (!Engine::Log::TryParseLevel(text, level)) {
                error = "option --log-level needs debug, info, warning, error or none, not '" + text + "'";
                return CommandLineAction::Error;
            }
            options.logLevel = text;
        } else if (arg == "--safe-area") {
            if (!takeValue(text)) return CommandLineAction::Error;
            std::array<int, 4> area{};
            if (!ParseSafeArea(text, area)) {
                error = "option --safe-area needs four pixel insets LEFT,RIGHT,BOTTOM,TOP, not '" + text + "'";
                return CommandLineAction::Error;
            }
            options.safeArea = area;
        } else if (arg == "--debug-menu") {
            if (!takeValue(text)) return CommandLineAction::Error;
            if (text == "on") options.debugMenu = DebugMenuMode::On;
            else if (text == "off") options.debugMenu = DebugMenuMode::Off;
            else if (text == "open") options.debugMenu = DebugMenuMode::Open;
            else {
                error = "option --debug-menu needs on, off or open, not '" + text + "'";
                return CommandLineAction::Error;
            }
        } else {
            error = "unknown option '" + args[i] + "' (see --help)";
            return CommandLineAction::Error;
        }
    }
    if (options.frames && options.seconds) {
        error = "options --frames and --seconds cannot be used together";
        return CommandLineAction::Error;
    }
    if ((options.campaign || !options.autoplayStyle.empty()) && !options.autoplay && options.replayPath.empty()) {
        error = std::string("option ") + (options.campaign ? "--campaign" : "--autoplay-style") + " needs --autoplay (it tells the built-in player what to do)";
        return CommandLineAction::Error;
    }
    if (options.safeArea && !CheckSafeAreaFits(*options.safeArea, options.width, options.height, error)) return CommandLineAction::Error;
    if (!options.replayPath.empty()) {
        // A replay carries its own scene, size and seed, and its input replaces every other.
        const char* clash = options.seed ? "--seed" : !options.level.empty() ? "--level" : options.sizeGiven ? "--size"
                            : options.autoplay ? "--autoplay" : !options.recordPath.empty() ? "--record" : nullptr;
        if (clash) {
            error = std::string("option --replay cannot be combined with ") + clash + " (the replay carries its own run)";
            return CommandLineAction::Error;
        }
    }
    if (help) return CommandLineAction::Help;
    if (version) return CommandLineAction::Version;
    return CommandLineAction::Run;
}

bool CheckSafeAreaFits(const std::array<int, 4>& insets, int width, int height, std::string& error) {
    // Summed in 64 bits: each inset may be as large as an int.
    const long long across = static_cast<long long>(insets[0]) + insets[1];
    const long long upDown = static_cast<long long>(insets[2]) + insets[3];
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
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
  --headless            run without a window (fixed frame time of 1/60 s; 600 frames unless told,
                        or with --autoplay until the run's end popup)
  --frames N            stop after N frames
  --seconds S           stop after S seconds of frame time (1/60 s per frame when headless)
  --autoplay            play through simulated input only (it presses PLAY on the title); headless,
                        the run ends at its end popup
  --campaign            with --autoplay: a won level goes on to the next, Level1 to Level3 in one
                        process; a loss, or the win of Level3, ends the run
  --autoplay-style S    with --autoplay: normal (default), idle (never rides or uses a skill, picks
                        perk cards at random) or no-pickups (never carries a pickup to the wagons)
  --seed N              seed the random source; the same seed gives the same run
  --screenshot FILE.png write the last frame as PNG (a .png name, checked before the run)
  --summary FILE.json   write the run's facts as JSON at the end
  --record FILE         write the run's seed, build and input to FILE at the end (a replay)
  --replay FILE         play a replay back: the same scene, size, seed and input, so the run repeats
                        exactly; one made by another build, or a corrupt one, is refused (exit 2)
  --data-dir DIR        keep stored data in DIR (default: $XDG_DATA_HOME/dustwain)
  --content-dir DIR     read settings and levels from DIR (default: the content/ folder beside the
                        program, then share/dustwain/content of the installation, then the source
                        tree's, and only then ./content)
  --level NAME          start the scene NAME, in any case (default: the title screen "Title" in a
                        window, the level "Level1" headless): Level1, Level2, Level3, Title, Shop
                        or a sample scene; an unknown name lists the scenes there are
  --size WxH            window or headless surface size in pixels (default 540x960; a window is
                        made smaller, keeping its shape, when the screen has less room)
  --safe-area L,R,B,T   simulate screen cut-outs of that many pixels (they must leave room)
  --log-level LEVEL     debug, info, warning, error or none (default info)
  --debug-menu MODE     on: the floating debug button (default); off: none; open: start with the
                        debug panel open
  --help                show this text
  --version             show the version

Exit codes: 0 done, 2 bad arguments, broken content or no display, 1 internal error (or a
screenshot that could not be written at the end).
)";
}

}  // namespace Dustwain::App
