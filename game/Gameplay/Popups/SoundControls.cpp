/*
 * Connects the volume, mute and analytics buttons to the stored settings and shows those settings
 * as text. Data runs one way: a click changes AudioSettings or AnalyticsRecording and touches no
 * text, then RefreshTexts, run on enable and on each Update, reads the values back. The _shown
 * fields remember the last values seen, so a text is rewritten only when its value differs.
 */
#include "game/Gameplay/Popups/SoundControls.h"

#include <cmath>
#include <string>

#include "game/Audio/AudioSettings.h"
#include "game/Services/Analytics/AnalyticsRecording.h"

namespace Orbelle::Dustwain::Gameplay::Popups {
namespace {

/// A volume stepped by a tenth and kept on whole tenths, so repeated presses land on 0 and 1 exactly.
float Stepped(float volume, float step) { return std::round((volume + step) * 10.0f) / 10.0f; }

// Rounds to the nearest whole percent: 0.756 gives 76, where the cast alone would cut 75.6 to 75.
int Percent(float volume) { return static_cast<int>(std::lround(volume * 100.0f)); }

}  // namespace

// Only stores the controls; the click handlers are added in OnEnable, so call this while the
// component is not enabled.
void SoundControls::SetControls(const PauseSoundControls& c) {
    soundDownButton = c.soundDown;
    soundUpButton = c.soundUp;
    soundText = c.soundText;
    musicDownButton = c.musicDown;
    musicUpButton = c.musicUp;
    musicText = c.musicText;
    muteButton = c.mute;
    muteText = c.muteText;
    analyticsButton = c.analytics;
    analyticsText = c.analyticsText;
    // No percent or 0/1 flag equals -1, so the next refresh writes every text that is set. Without
    // this a new text would stay unwritten as long as its value matched the one remembered for the
    // old text.
    _shownSound = _shownMusic = _shownMuted = _shownAnalytics = -1;
}

void SoundControls::OnEnable() {
    if (soundDownButton) soundDownButton->OnClick.Add(Engine::MakeDelegate(this, &SoundControls::OnSoundDown));
    if (soundUpButton) soundUpButton->OnClick.Add(Engine::MakeDelegate(this, &SoundControls::OnSoundUp));
    if (musicDownButton) musicDownButton->OnClick.Add(Engine::MakeDelegate(this, &SoundControls::OnMusicDown));
    if (musicUpButton) musicUpButton->OnClick.Add(Engine::MakeDelegate(this, &SoundControls::OnMusicUp));
    if (muteButton) muteButton->OnClick.Add(Engine::MakeDelegate(this, &SoundControls::OnMuteClicked));
    if (analyticsButton) analyticsButton->OnClick.Add(Engine::MakeDelegate(this, &SoundControls::OnAnalyticsClicked));
    // Fills the texts at once, so the panel does not wait for the first Update to show current
    // values.
    RefreshTexts();
}

void SoundControls::OnDisable() {
    if (soundDownButton) soundDownButton->OnClick.Remove(Engine::MakeDelegate(this, &SoundControls::OnSoundDown));
    if (soundUpButton) soundUpButton->OnClick.Remove(Engine::MakeDelegate(this, &SoundControls::OnSoundUp));
    if (musicDownButton) musicDownButton->OnClick.Remove(Engine::MakeDelegate(this, &SoundControls::OnMusicDown));
    if (musicUpButton) musicUpButton->OnClick.Remove(Engine::MakeDelegate(this, &SoundControls::OnMusicUp));
    if (muteButton) muteButton->OnClick.Remove(Engine::MakeDelegate(this, &SoundControls::OnMuteClicked));
    if (analyticsButton) analyticsButton->OnClick.Remove(Engine::MakeDelegate(this, &SoundControls::OnAnalyticsClicked));
}

void SoundControls::Update() { RefreshTexts(); }

// Stepped also pulls a volume between tenths onto the grid: 0.73 stepped up is 0.83, which rounds
// to 0.8. It sets no bounds of its own.
void SoundControls::OnSoundDown() { Audio::AudioSettings::SetSoundVolume(Stepped(Audio::AudioSettings::Values().soundVolume, -VolumeStep)); }
void SoundControls::OnSoundUp() { Audio::AudioSettings::SetSoundVolume(Stepped(Audio::AudioSettings::Values().soundVolume, VolumeStep)); }
void SoundControls::OnMusicDown() { Audio::AudioSettings::SetMusicVolume(Stepped(Audio::AudioSettings::Values().musicVolume, -VolumeStep)); }
void SoundControls::OnMusicUp() { Audio::AudioSettings::SetMusicVolume(Stepped(Audio::AudioSettings::Values().musicVolume, VolumeStep)); }
void SoundControls::OnMuteClicked() { Audio::AudioSettings::ToggleMute(); }
void SoundControls::OnAnalyticsClicked() { Services::Analytics::AnalyticsRecording::Toggle(); }

// Example: after a press takes the sound volume from 0.5 to 0.6, 60 differs from the remembered 50
// and the text becomes "SOUND 60%"; on the next frame 60 equals 60 and no string is built. The
// percentages ignore the mute flag, which has its own text.
void SoundControls::RefreshTexts() {
    const auto& v = Audio::AudioSettings::Values();
    const int sound = Percent(v.soundVolume), music = Percent(v.musicVolume), muted = v.muted ? 1 : 0;
    if (sound != _shownSound && soundText) soundText->SetText("SOUND " + std::to_string(sound) + "%");
    if (music != _shownMusic && musicText) musicText->SetText("MUSIC " + std::to_string(music) + "%");
    if (muted != _shownMuted && muteText) muteText->SetText(muted ? "MUTED" : "SOUND ON");
    // Remembered even when the text is null, which is why SetControls has to reset these fields
    // when it brings in new texts.
    _shownSound = sound;
    _shownMusic = music;
    _shownMuted = muted;
    const int analytics = Services::Analytics::AnalyticsRecording::IsOn() ? 1 : 0;
    if (analytics != _shownAnalytics && analyticsText) analyticsText->SetText(analytics ? "ANALYTICS ON" : "ANALYTICS OFF");
    _shownAnalytics = analytics;
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
