#pragma once
// The popup of a lost run. Its restart button starts a fresh run: the game state service clears every
// stat modifier, sets level and experience to 0, resets the coins and reloads the level.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Gameplay/Popups/BasePopup.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

class LosePopup : public BasePopup {
public:
    /// `LosePopup`.
    Popups::PopupId PopupId() const override { return Popups::PopupId::LosePopup; }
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
