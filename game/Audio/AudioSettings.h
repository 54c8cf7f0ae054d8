#pragma once
// The player's sound settings: effects volume, music volume and mute, kept in the preference store
// and applied to the engine's mixer. Load at start-up; every change is applied at once and saved.
namespace Orbelle::Dustwain::Audio {

/// The stored values.
struct AudioSettingsValues {
    float soundVolume = 0.8f;  ///< effects, 0..1
    float musicVolume = 0.5f;  ///< the road loop, 0..1
    bool muted = false;
};

class AudioSettings {
public:
    /// Preference keys.
    static constexpr const char* SoundVolumeKey = "Settings_SoundVolume";
    static constexpr const char* MusicVolumeKey = "Settings_MusicVolume";
    static constexpr const char* MutedKey = "Settings_Muted";

    /// Reads the store (out-of-range or non-numeric values fall back to the defaults) and applies it.
    static void Load();
    /// The current values.
    static const AudioSettingsValues& Values();
    /// Sets the effects volume (clamped to 0..1), applies and saves it.
    static void SetSoundVolume(float volume);
    /// Sets the music volume (clamped to 0..1), applies and saves it.
    static void SetMusicVolume(float volume);
    /// Mutes or unmutes, applies and saves it.
    static void SetMuted(bool muted);
    /// Flips mute (the M key, the pause panel's toggle).
    static void ToggleMute() { SetMuted(!Values().muted); }
};

}  // namespace Orbelle::Dustwain::Audio
