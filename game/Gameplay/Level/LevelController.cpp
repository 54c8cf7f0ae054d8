/*
 * Shares the level's main actors and its observable state with components that find it through the
 * service locator. The getters neither search nor wait: they give what was last stored, so callers
 * must be ready for null.
 */
#include "game/Gameplay/Level/LevelController.h"

#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Camera/LevelCamera.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Skills/SkillController.h"

namespace Orbelle::Dustwain::Gameplay::Level {

Skills::SkillController* LevelController::SkillController() const { return skillController.Get(); }
Entities::Convoy::ConvoyEntity* LevelController::ConvoyEntity() const { return _convoyEntity.Get(); }
void LevelController::SetConvoyEntity(Entities::Convoy::ConvoyEntity* convoy) { _convoyEntity = convoy; }
Entities::Cowboy::CowboyEntity* LevelController::CowboyEntity() const { return _cowboyEntity.Get(); }
void LevelController::SetCowboyEntity(Entities::Cowboy::CowboyEntity* cowboy) { _cowboyEntity = cowboy; }
Camera::LevelCamera* LevelController::LevelCamera() const { return _levelCamera.Get(); }
void LevelController::SetLevelCamera(Camera::LevelCamera* camera) { _levelCamera = camera; }

// Registration has to happen this early because a component such as Train looks the controller up
// once, in its own Awake, and keeps the result; finding none, it would skip its hazard reports
// without any error.
void LevelController::Awake() { Common::ServiceLocator::Add<LevelController>(this); }

void LevelController::OnDestroy() {
    // A second controller that never got the registration must not take the first one's away.
    if (Common::ServiceLocator::Get<LevelController>() == this) Common::ServiceLocator::Remove<LevelController>();
}

}  // namespace Orbelle::Dustwain::Gameplay::Level
