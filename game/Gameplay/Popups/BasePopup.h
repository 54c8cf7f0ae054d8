#pragma once
// A full-screen popup that pauses the game while it is shown. Its life:
//   created (Awake)  looks up the time-scale service;
//   shown (OnEnable) asks for time scale 0 with its own request token, then plays its show animation;
//   Hide()           plays the hide animation and deactivates the popup when it ends (at once without one);
//   hidden (OnDisable, also when destroyed with its scene) withdraws its request, which restores the
//                    scale of the most recent request left, or 1.
// The token ends with the popup, so a popup destroyed while shown can never leave the game paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Gameplay/Popups/PopupAnimation.h"
#include "game/Services/Experience/PopupId.h"
#include "game/Services/TimeScale/TimeScaleService.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

class BasePopup : public Engine::Behaviour {
public:
    /// Which popup this is.
    virtual Popups::PopupId PopupId() const = 0;
    /// Shows (activates) or hides (deactivates) the popup's scene object.
    void SetActive(bool isActive);
    /// Plays the hide animation, then deactivates; without one, deactivates at once.
    void Hide();

    /// Sets the animation played each time the popup is shown (null: none).
    void SetShowAnimation(PopupAnimation* animation) { showAnimation = animation; }
    /// Sets the animation played by Hide (null: none).
    void SetHideAnimation(PopupAnimation* animation) { hideAnimation = animation; }

    /// Looks up the time-scale service.
    void Awake() override;
    /// Pauses the game and plays the show animation.
    void OnEnable() override;
    /// Withdraws the pause request.
    void OnDisable() override;

protected:
    Engine::Ref<PopupAnimation> showAnimation;
    Engine::Ref<PopupAnimation> hideAnimation;
    Services::TimeScale::TimeScaleService* _timeScaleService = nullptr;

private:
    Services::TimeScale::TimeScaleRequestToken _timeScaleRequest;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
