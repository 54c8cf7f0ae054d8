#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"

#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Level/LevelController.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

void CowboyEntity::Awake() {
    if (auto* level = Common::ServiceLocator::Get<Level::LevelController>()) level->RegisterCowboy(this);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
