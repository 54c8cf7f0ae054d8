#pragma once
// The HUD's pause button, for touch: a round button at the top right, under the coins, that opens the
// pause panel (resume, restart, quit and the sound controls). Escape, a gamepad's Start and losing the
// window's focus open the same panel (PauseController).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/Gameplay/Popups/PausePopup.h"

namespace Engine {
class Transform;
}

namespace Orbelle::Dustwain::Gameplay::UI {

class PauseButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Popups::PausePopup> pausePopup;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked();
};

/// Builds the button in its own safe-area container under `canvas`, opening `popup`.
PauseButton* BuildPauseButton(Engine::Transform& canvas, Popups::PausePopup* popup);

}  // namespace Orbelle::Dustwain::Gameplay::UI
