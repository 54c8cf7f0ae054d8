/*
 * Turns "name=value" arguments into a WebOptions in one pass, then checks how the options combine.
 * Values are stored as they are read, so a failure leaves the earlier ones in place, and a
 * repeated name ends with its last value.
 */
#include "web/WebOptions.h"

#include <charconv>

namespace Dustwain::Web {

bool ParseWebOptions(const std::vector<std::string>& args, WebOptions& options, std::string& error) {
    for (const std::string& arg : args) {
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
        if (name == "seed") {
            std::uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // from_chars stops at the first non-digit: "12ab" yields 12 with two characters left
            // over, which the end test rejects.
            if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
                error = "seed must be a whole number, not '" + value + "'";
                return false;
            }
            options.seed = seed;
        } else if (name == "autoplay") {
            // A bare "autoplay" means on; any value but "1" or "true", such as "0", means off.
            options.autoplay = value.empty() || value == "1" || value == "true";
        } else if (name == "fast") {
            options.fast = value.empty() || value == "1" || value == "true";
        } else if (name == "level") {
            options.level = value;
        } else if (name == "debug-menu") {
            if (value != "on" && value != "off" && value != "open") {
                error = "debug-menu must be on, off or open, not '" + value + "'";
                return false;
            }
            options.debugMenu = value;
        } else if (name == "log-level") {
            options.logLevel = value;
        }
        // Other parameters belong to the page (its own settings, a cache buster): ignored here.
    }
    // Tested after the loop, so fast may come before autoplay.
    if (options.fast && !options.autoplay) {
        error = "fast needs autoplay (a player's frames follow the display)";
        return false;
    }
    return true;
}

}  // namespace Dustwain::Web
