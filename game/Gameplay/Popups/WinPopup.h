#pragma once
// The popup of a won run. Its button goes on to the next level (or reloads this one when none is set)
// and resets nothing: coins, level, experience, stat modifiers and the wagons perks added carry over.
#include <string>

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
    /// The level its button goes on to, and the button's text ("NEXT: LEVEL 2").
    void SetNextLevel(std::string level, const std::string& buttonText);
    /// The level its button goes on to ("" reloads the level).
    const std::string& NextLevel() const { return _nextLevel; }
    /// The button that goes on.
    Engine::Button* RestartButton() const { return restartButton.Get(); }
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
    std::string _nextLevel;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
