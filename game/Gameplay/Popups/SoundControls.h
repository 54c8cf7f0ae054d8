#pragma once
// The settings controls of the pause panel and the title's settings: buttons that step the effects and
// music volumes by a tenth, mute or unmute, and switch analytics recording on or off, and texts that
// show them. The player's settings
// (Audio::AudioSettings) keep the values; the texts follow changes made elsewhere (the M key).
// Listens to its buttons while enabled (it sits on the panel's object, so it works while shown).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

/// The controls; any may be null.
struct PauseSoundControls {
    Engine::Button* soundDown = nullptr;
    Engine::Button* soundUp = nullptr;
    Engine::Text* soundText = nullptr;  ///< "SOUND 80%"
    Engine::Button* musicDown = nullptr;
    Engine::Button* musicUp = nullptr;
    Engine::Text* musicText = nullptr;  ///< "MUSIC 50%"
    Engine::Button* mute = nullptr;
    Engine::Text* muteText = nullptr;   ///< "SOUND ON" or "MUTED"
    Engine::Button* analytics = nullptr;
    Engine::Text* analyticsText = nullptr;  ///< "ANALYTICS ON" or "ANALYTICS OFF"
};

class SoundControls : public Engine::Behaviour {
public:
    /// The volume step of one press.
    static constexpr float VolumeStep = 0.1f;

    /// Sets the controls (before the panel is first shown).
    void SetControls(const PauseSoundControls& controls);

    /// Listens to the buttons and shows the values.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Keeps the texts in step with the settings.
    void Update() override;

private:
    void OnSoundDown();
    void OnSoundUp();
    void OnMusicDown();
    void OnMusicUp();
    void OnMuteClicked();
    void OnAnalyticsClicked();
    void RefreshTexts();
    Engine::Ref<Engine::Button> soundDownButton, soundUpButton, musicDownButton, musicUpButton, muteButton, analyticsButton;
    Engine::Ref<Engine::Text> soundText, musicText, muteText, analyticsText;
    int _shownSound = -1, _shownMusic = -1, _shownMuted = -1, _shownAnalytics = -1;  // what the texts show
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
