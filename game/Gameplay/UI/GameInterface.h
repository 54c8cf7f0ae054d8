#pragma once
// Builds the game's interface in the active scene: one screen-space canvas matched to the width of the
// portrait reference resolution (so the 1080-unit-wide layout fits every portrait screen), holding
//   - the HUD inside the safe area: level badge (top left), coins (top right), the convoy health and
//     progress slots between them and below, the level-state banner, and the skill bar slot at the
//     bottom, left free for the joystick and the skill buttons;
//   - the off-screen indicators, in the play area between the HUD's top and bottom bands and drawn
//     under the HUD;
//   - the popups (level-up, win, lose and the pause panel) under their manager: each dims the whole
//     screen and keeps its panel inside the safe area;
//   - the pause controller (Escape, window focus lost) and the HUD's pause button (touch);
//   - the first-run hints, each shown once.
// All art is drawn by the procedural polygon module from the interface styles in content/Resources/Styles.
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenIndicatorController.h"
#include "game/Gameplay/Popups/LevelUp/LevelUpPopup.h"
#include "game/Gameplay/Popups/LosePopup.h"
#include "game/Gameplay/Popups/PausePopup.h"
#include "game/Gameplay/Popups/PopupManager.h"
#include "game/Gameplay/Popups/WinPopup.h"
#include "game/Gameplay/UI/ConvoyHealthDisplay.h"
#include "game/Gameplay/UI/ConvoyProgressDisplay.h"
#include "game/Gameplay/UI/CurrencyDisplay.h"
#include "game/Gameplay/UI/ExperienceBarDisplay.h"
#include "game/Gameplay/UI/ExperienceDisplay.h"
#include "game/Gameplay/UI/LevelState/LevelStateDisplay.h"

namespace Orbelle::Dustwain::Gameplay::UI {

/// The name of the off-screen indicator's object template.
inline constexpr const char* OffscreenIndicatorTemplateName = "OffscreenIndicatorDisplay";

class PauseButton;
class FirstRunHints;

/// What BuildGameInterface made, for the level to wire to its actors.
struct GameInterface {
    Engine::Canvas* canvas = nullptr;                                   ///< the root canvas
    CurrencyDisplay* currencyDisplay = nullptr;                         ///< the coins
    ExperienceDisplay* experienceDisplay = nullptr;                     ///< the level badge
    ExperienceBarDisplay* experienceBarDisplay = nullptr;               ///< the experience bar in the badge
    LevelStateDisplay* levelStateDisplay = nullptr;                     ///< the banner (bind it to the level)
    Engine::InterfaceRect* convoyHealthSlot = nullptr;                  ///< where the convoy health display goes
    ConvoyHealthDisplay* convoyHealthDisplay = nullptr;                 ///< the convoy's health, in the slot
    ConvoyProgressDisplay* convoyProgressDisplay = nullptr;             ///< the convoy's progress, in the slot
    Engine::InterfaceRect* convoyProgressSlot = nullptr;                ///< where the progress slider goes
    Engine::InterfaceRect* skillBarSlot = nullptr;                      ///< where the skill buttons go
    OffscreenIndicators::OffscreenIndicatorController* offscreenIndicatorController = nullptr;  ///< set its camera rig
    Popups::PopupManager* popupManager = nullptr;                       ///< shows popups on request
    Popups::LevelUpPopup* levelUpPopup = nullptr;                       ///< set its carbine-wagon query
    Popups::WinPopup* winPopup = nullptr;                               ///< the won run
    Popups::LosePopup* losePopup = nullptr;                             ///< the lost run
    Popups::PausePopup* pausePopup = nullptr;                           ///< the pause panel
    PauseButton* pauseButton = nullptr;                           ///< opens the pause panel (touch)
    FirstRunHints* hints = nullptr;                               ///< the hints shown once
};

/// Adds components to the popup layer of an interface as it is built, beside the popup manager: how
/// code above the game's interface joins it (the start-up's sound listener).
using PopupLayerAddition = void (*)(Engine::SceneObject& popupLayer);

/// Reads the interface styles and registers the off-screen indicator template; every interface built
/// afterwards gets `popupLayerAddition` (null: nothing) on its popup layer. Call after the content
/// root is set; a broken style asset throws Engine::JsonError naming the file and the field.
void RegisterGameInterface(PopupLayerAddition popupLayerAddition = nullptr);

/// Builds the interface in the active scene (RegisterGameInterface must have run).
GameInterface BuildGameInterface();

}  // namespace Orbelle::Dustwain::Gameplay::UI
