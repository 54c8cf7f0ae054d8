/*
 * Answers whether a finished run's end popup is active, by reading the outcome and the two popup
 * pointers from the run record the service locator holds.
 */
#include "game/Run/EndOfRun.h"

#include "engine/core/SceneObject.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Popups/LosePopup.h"
#include "game/Gameplay/Popups/WinPopup.h"

namespace Orbelle::Dustwain::Run {

bool EndPopupShown() {
    namespace Level = Orbelle::Dustwain::Gameplay::Level;
    const auto* record = Orbelle::Common::ServiceLocator::Get<Level::LevelRunRecord>();
    if (!record || record->Outcome() == Level::RunOutcome::Running) return false;
    const auto& ui = record->gameInterface;
    // A null popup counts as not shown, so a finished run still answers false until one is active.
    return (ui.winPopup && ui.winPopup->GetSceneObject().ActiveInHierarchy()) ||
           (ui.losePopup && ui.losePopup->GetSceneObject().ActiveInHierarchy());
}

}  // namespace Orbelle::Dustwain::Run
