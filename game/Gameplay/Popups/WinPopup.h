#pragma once
// The popup of a won run. Its restart button reloads the level and nothing else: coins, level,
// experience and stat modifiers carry over into the next run.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Gameplay/Popups/BasePopup.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

class WinPopup : public BasePopup {
public:
    /// `WinPopup`.
    Popups::PopupId PopupId() const override { return Popups::PopupId::WinPopup; }
    /// Sets the restart button.
    void SetRestartButton(Engine::Button* button) { restartButton = button; }

    /// Base step, then listens to the restart button.
    void OnEnable() override;
    /// Base step, then stops listening.
    void OnDisable() override;

private:
    void OnRestartClicked();
    Engine::Ref<Engine::Button> restartButton;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
