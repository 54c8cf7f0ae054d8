/*
 * Keeps one set of sound values in memory and passes it on to the mixer and the preference store.
 * Loading fills the set from the store and applies it without writing back. Each setter changes
 * one value, then applies and stores the whole set, so mixer and store follow the same copy. Load
 * has to run before the first setter, or that setter would save defaults over the player's other
 * stored values.
 */
#include "game/Audio/AudioSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/prefs/PreferenceStore.h"

namespace Orbelle::Dustwain::Audio {
namespace {

AudioSettingsValues& Current() {
    static AudioSettingsValues values;
    return values;
}

/// A stored volume, or the default when it is missing or not a number within 0..1.
float ReadVolume(const char* key, float fallback) {
    const float v = Engine::PreferenceStore::Main().GetFloat(key, fallback);
    // A stored 1.5 gives the default here, not 1 as in the setters.
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f ? v : fallback;
}

// Mute is sent apart from the volumes, so muting leaves both levels as they were.
void Apply() {
    auto& mixer = Engine::Audio::Main();
    mixer.SetVolume(Engine::AudioBus::Effects, Current().soundVolume);
    mixer.SetVolume(Engine::AudioBus::Music, Current().musicVolume);
    mixer.SetMuted(Current().muted);
}

void Store() {
    auto& store = Engine::PreferenceStore::Main();
    store.SetFloat(AudioSettings::SoundVolumeKey, Current().soundVolume);
    store.SetFloat(AudioSettings::MusicVolumeKey, Current().musicVolume);
    store.SetInt(AudioSettings::MutedKey, Current().muted ? 1 : 0);
    store.RequestSave();
}

// 1.5 becomes 1 and -0.2 becomes 0; for NaN or infinity the setters pass the current volume, which
// therefore stays.
float Clamp01(float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; }

}  // namespace

void AudioSettings::Load() {
    const AudioSettingsValues defaults;
    Current().soundVolume = ReadVolume(SoundVolumeKey, defaults.soundVolume);
    Current().musicVolume = ReadVolume(MusicVolumeKey, defaults.musicVolume);
    Current().muted = Engine::PreferenceStore::Main().GetInt(MutedKey, 0) != 0;
    Apply();
}

const AudioSettingsValues& AudioSettings::Values() { return Current(); }

void AudioSettings::SetSoundVolume(float volume) {
    Current().soundVolume = Clamp01(volume, Current().soundVolume);
    Apply();
    Store();
}

void AudioSettings::SetMusicVolume(float volume) {
    Current().musicVolume = Clamp01(volume, Current().musicVolume);
    Apply();
    Store();
}

void AudioSettings::SetMuted(bool muted) {
    Current().muted = muted;
    Apply();
    Store();
}

}  // namespace Orbelle::Dustwain::Audio
