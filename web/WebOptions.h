#pragma once
// The browser program's options, from the page's address (?seed=3&autoplay&fast): the page hands the
// query to the program as its arguments, one "name=value" (or "name") each.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Dustwain::Web {

/// What the address asked for.
struct WebOptions {
    std::optional<std::uint64_t> seed;  ///< seed=N: the run's seed (else a fresh one)
    bool autoplay = false;              ///< autoplay: the built-in player plays, in fixed steps
    bool fast = false;                  ///< fast: autoplay's fixed steps as fast as the page can run them
    std::string level;                  ///< level=NAME: another scene (as the desktop's --level)
    std::string debugMenu = "on";       ///< debug-menu=on|off|open
    std::string logLevel;               ///< log-level=LEVEL
};

/// Reads the arguments; false with `error` naming the first one it cannot use.
bool ParseWebOptions(const std::vector<std::string>& args, WebOptions& options, std::string& error);

}  // namespace Dustwain::Web
