/*
 * Ties a popup's pause to its active state: activation requests time scale 0, and deactivation
 * withdraws the request.
 */
#include "game/Gameplay/Popups/BasePopup.h"

#include "engine/core/SceneObject.h"
#include "game/Common/ServiceLocator.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

void BasePopup::SetActive(bool isActive) { GetSceneObject().SetActive(isActive); }

void BasePopup::Hide() {
    // The popup stays active while the animation plays, so the pause lasts until it ends. The Ref
    // covers a popup destroyed before the callback runs.
    if (PopupAnimation* animation = hideAnimation.Get()) {
        Engine::Ref<BasePopup> self(this);
        animation->Play([self] {
            if (BasePopup* popup = self.Get()) popup->SetActive(false);
        });
    } else {
        SetActive(false);
    }
}

void BasePopup::Awake() { _timeScaleService = Orbelle::Common::ServiceLocator::Get<Services::TimeScale::TimeScaleService>(); }

void BasePopup::OnEnable() {
    if (_timeScaleService) _timeScaleService->AddTimeScaleOverride(_timeScaleRequest, 0.0f);
    if (PopupAnimation* animation = showAnimation.Get()) animation->Play(nullptr);
}

void BasePopup::OnDisable() {
    if (_timeScaleService) _timeScaleService->RemoveTimeScaleOverride(_timeScaleRequest);
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
