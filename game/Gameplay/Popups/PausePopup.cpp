#include "game/Gameplay/Popups/PausePopup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/Audio/AudioSettings.h"
#include "game/Common/ServiceLocator.h"

#include <cmath>
#include <string>
#include "game/Services/GameState/GameStateService.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

void PausePopup::SetButtons(Engine::Button* resume, Engine::Button* restart, Engine::Button* quit) {
    resumeButton = resume;
    restartButton = restart;
    quitButton = quit;
}

void PausePopup::SetSoundControls(const PauseSoundControls& c) {
    soundDownButton = c.soundDown;
    soundUpButton = c.soundUp;
    soundText = c.soundText;
    musicDownButton = c.musicDown;
    musicUpButton = c.musicUp;
    musicText = c.musicText;
    muteButton = c.mute;
    muteText = c.muteText;
}

bool PausePopup::IsShown() const { return GetSceneObject().ActiveSelf(); }

void PausePopup::OnEnable() {
    BasePopup::OnEnable();
    if (resumeButton) resumeButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnResumeClicked));
    if (restartButton) restartButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnRestartClicked));
    if (quitButton) quitButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnQuitClicked));
    if (soundDownButton) soundDownButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnSoundDown));
    if (soundUpButton) soundUpButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnSoundUp));
    if (musicDownButton) musicDownButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnMusicDown));
    if (musicUpButton) musicUpButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnMusicUp));
    if (muteButton) muteButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnMuteClicked));
    RefreshSoundTexts();
}

void PausePopup::OnDisable() {
    BasePopup::OnDisable();
    if (resumeButton) resumeButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnResumeClicked));
    if (restartButton) restartButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnRestartClicked));
    if (quitButton) quitButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnQuitClicked));
    if (soundDownButton) soundDownButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnSoundDown));
    if (soundUpButton) soundUpButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnSoundUp));
    if (musicDownButton) musicDownButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnMusicDown));
    if (musicUpButton) musicUpButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnMusicUp));
    if (muteButton) muteButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnMuteClicked));
}

void PausePopup::Update() { RefreshSoundTexts(); }

namespace {

/// A volume stepped by a tenth and kept on whole tenths, so repeated presses land on 0 and 1 exactly.
float Stepped(float volume, float step) { return std::round((volume + step) * 10.0f) / 10.0f; }

int Percent(float volume) { return static_cast<int>(std::lround(volume * 100.0f)); }

}  // namespace

void PausePopup::OnSoundDown() { Audio::AudioSettings::SetSoundVolume(Stepped(Audio::AudioSettings::Values().soundVolume, -VolumeStep)); }
void PausePopup::OnSoundUp() { Audio::AudioSettings::SetSoundVolume(Stepped(Audio::AudioSettings::Values().soundVolume, VolumeStep)); }
void PausePopup::OnMusicDown() { Audio::AudioSettings::SetMusicVolume(Stepped(Audio::AudioSettings::Values().musicVolume, -VolumeStep)); }
void PausePopup::OnMusicUp() { Audio::AudioSettings::SetMusicVolume(Stepped(Audio::AudioSettings::Values().musicVolume, VolumeStep)); }
void PausePopup::OnMuteClicked() { Audio::AudioSettings::ToggleMute(); }

void PausePopup::RefreshSoundTexts() {
    const auto& v = Audio::AudioSettings::Values();
    const int sound = Percent(v.soundVolume), music = Percent(v.musicVolume), muted = v.muted ? 1 : 0;
    if (sound != _shownSound && soundText) soundText->SetText("SOUND " + std::to_string(sound) + "%");
    if (music != _shownMusic && musicText) musicText->SetText("MUSIC " + std::to_string(music) + "%");
    if (muted != _shownMuted && muteText) muteText->SetText(muted ? "MUTED" : "SOUND ON");
    _shownSound = sound;
    _shownMusic = music;
    _shownMuted = muted;
}

void PausePopup::OnResumeClicked() { Hide(); }

void PausePopup::OnRestartClicked() {
    auto* gameState = Orbelle::Common::ServiceLocator::Get<Services::GameState::GameStateService>();
    if (!gameState) {
        Engine::Log::Error("PausePopup: GameStateService is not registered; the run cannot be restarted");
        return;
    }
    gameState->Reset();
}

void PausePopup::OnQuitClicked() { Engine::Application::Quit(); }

void PauseController::OnEnable() {
    Engine::Application::FocusPaused().Add(Engine::MakeDelegate(this, &PauseController::OnFocusPaused));
}

void PauseController::OnDisable() {
    Engine::Application::FocusPaused().Remove(Engine::MakeDelegate(this, &PauseController::OnFocusPaused));
}

void PauseController::Update() {
    if (!Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
    PausePopup* popup = pausePopup.Get();
    if (!popup) return;
    if (popup->IsShown())
        popup->Hide();
    else
        popup->SetActive(true);
}

void PauseController::OnFocusPaused(bool paused) {
    if (!paused) return;
    if (PausePopup* popup = pausePopup.Get()) popup->SetActive(true);
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
