#pragma once
// The pause panel: pauses the game like every popup and offers resume, restart and quit. Restarting a
// run from the pause starts it afresh, as after a loss (stats, level and coins reset, level reloaded):
// keeping what the abandoned run earned would let a player farm a level by restarting it. It has no
// popup id: PauseController shows it (Escape, window focus lost), not a request on the bus.
// Its sound controls (SoundControls, on the panel's object) set the effects and music volumes and mute.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/Popups/BasePopup.h"
#include "game/Gameplay/Popups/SoundControls.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

class PausePopup : public BasePopup {
public:
    /// The volume step of one press.
    static constexpr float VolumeStep = SoundControls::VolumeStep;

    /// None: the panel is not requested through the popup manager.
    Popups::PopupId PopupId() const override { return Popups::PopupId::None; }
    /// Sets the three buttons.
    void SetButtons(Engine::Button* resume, Engine::Button* restart, Engine::Button* quit);
    /// Sets the sound controls (a SoundControls beside the panel works them).
    void SetSoundControls(const PauseSoundControls& controls);
    /// True while the panel is shown.
    bool IsShown() const;

    /// Base step, then listens to the buttons.
    void OnEnable() override;
    /// Base step, then stops listening.
    void OnDisable() override;

private:
    void OnResumeClicked();
    void OnRestartClicked();
    void OnQuitClicked();
    Engine::Ref<Engine::Button> resumeButton;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Button> quitButton;
};

/// Opens the pause panel when Escape is pressed (Escape again resumes) and when the window loses focus;
/// regaining focus leaves it open, so the player resumes when ready. Sits on an object that stays active.
class PauseController : public Engine::Behaviour {
public:
    /// Sets the panel it opens.
    void SetPausePopup(PausePopup* popup) { pausePopup = popup; }

    /// Listens to focus changes.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Reads Escape (on real input, so it works while the game is paused).
    void Update() override;

private:
    void OnFocusPaused(bool paused);
    Engine::Ref<PausePopup> pausePopup;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
