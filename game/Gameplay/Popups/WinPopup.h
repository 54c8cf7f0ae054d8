#pragma once
// The popup of a won run. Its restart button reloads the level and nothing else: coins, level,
// experience and stat modifiers carry over into the next run.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "game/Gameplay/Popups/BasePopup.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

class WinPopup : public BasePopup {
public:
    /// `WinPopup`.
    Popups::PopupId PopupId() const override { return Popups::PopupId::WinPopup; }
    /// Sets the restart button.
    void SetRestartButton(Engine::Button* button) { restartButton = button; }
    /// Sets the text that shows the best result (BestResults) each time the popup is shown.
    void SetBestResultText(Engine::Text* text) { bestResultText = text; }

    /// Base step, then listens to the restart button.
    void OnEnable() override;
    /// Base step, then stops listening.
    void OnDisable() override;

private:
    void OnRestartClicked();
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Text> bestResultText;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
