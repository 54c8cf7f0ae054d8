#pragma once
// The device's advertising identifier and whether ad tracking is allowed. One object of the platform's
// kind lives for the run (GAID on Android, IDFA on iOS, UnsupportedAdId elsewhere); the identifier is
// cached in the preference store, and an invalid cached value is fetched again next time.
#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace Kitwork::UserConsent {

class AAdvertisingIdentifier {
public:
    /// The identifier when none is available.
    static constexpr const char* INVALID = "00000000-0000-0000-0000-000000000000";
    /// Preference key of the cached identifier (a string).
    static constexpr const char* PLAYER_PREFS_KEY = "CACHED ADVERTISING IDENTIFIER";

    virtual ~AAdvertisingIdentifier() = default;

    /// True when the player allows ad tracking.
    virtual bool isTrackingAllowed() = 0;
    /// Asks the platform for tracking authorisation where it has a prompt; finishes when answered.
    virtual Engine::Task<void> RequestTrackingAuthorizationAsync() = 0;
    /// The identifier as the platform gives it.
    virtual Engine::Task<std::string> GetInternal() = 0;

    /// The cached identifier when it is valid; otherwise the platform's, which is cached (even when
    /// it is not valid, so that the next call asks the platform again).
    Engine::Task<std::string> GetAsync();
    /// Not empty or blank, and not INVALID.
    static bool IsValid(std::string_view value);

protected:
    AAdvertisingIdentifier() = default;
};

/// A platform without an advertising identifier (a desktop): tracking not allowed, no prompt, INVALID.
class UnsupportedAdId final : public AAdvertisingIdentifier {
public:
    /// False.
    bool isTrackingAllowed() override { return false; }
    /// Finishes at once.
    Engine::Task<void> RequestTrackingAuthorizationAsync() override { return Engine::Task<void>::CompletedTask(); }
    /// INVALID, at once.
    Engine::Task<std::string> GetInternal() override { return Engine::Task<std::string>::FromResult(std::string(INVALID)); }
};

}  // namespace Kitwork::UserConsent
