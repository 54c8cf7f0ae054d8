#pragma once
// One panel of the level-state banner (clear road, enemies about, hazard).
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace Orbelle::Dustwain::Gameplay::UI {

class LevelStateInfoDisplay : public Engine::Behaviour {
public:
    /// Shows or hides the panel's scene object.
    void SetActive(bool isActive) { GetSceneObject().SetActive(isActive); }
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
