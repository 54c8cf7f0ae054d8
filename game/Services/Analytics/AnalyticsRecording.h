#pragma once
// The player's "analytics" switch: whether the game records analytics events (what it records and where
// is told in the README's Privacy section, and the legal-terms popup of the first launch names it). Kept
// in the preference store, on unless the player turned it off; applied to the analytics module, which
// then drops new events and keeps what is queued unsent.
namespace Orbelle::Dustwain::Services::Analytics {

class AnalyticsRecording {
public:
    /// The store's key: 1 on, 0 off; missing or anything else reads as on.
    static constexpr const char* StoreKey = "ANALYTICS_RECORDING";

    /// Reads the stored choice and applies it; call before the analytics module starts, so that a
    /// player who turned recording off records not even the launch.
    static void Load();
    /// True while recording is on.
    static bool IsOn();
    /// Turns recording on or off: applied at once, stored and saved.
    static void Set(bool on);
    /// Turns it to the other state.
    static void Toggle() { Set(!IsOn()); }
};

}  // namespace Orbelle::Dustwain::Services::Analytics
