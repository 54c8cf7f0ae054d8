#pragma once
// Switches a set of scene objects on when fired (enemies waiting ahead, say); they are switched off
// when the action is created, whatever state the scene left them in.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/Gameplay/Level/LevelActionBase.h"

namespace Orbelle::Dustwain::Gameplay::Level {

class ActivateObjectsLevelAction : public LevelActionBase {
public:
    /// The objects switched on (set in the scene).
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToActivate;

    /// Deactivates every listed object.
    void Awake() override;
    /// Activates every listed object that still exists.
    void Trigger() override;
};

}  // namespace Orbelle::Dustwain::Gameplay::Level
