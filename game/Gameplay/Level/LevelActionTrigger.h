#pragma once
// A trigger on the track that fires the actions on its own object once, when the convoy (or anything
// under it, a wagon) touches it; the cowboy, enemies and projectiles pass through. It sits on the
// LevelTriggers physics layer, which meets entities only.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ITriggerListener2D.h"

namespace Engine {
class Collider2D;
}

namespace Orbelle::Dustwain::Gameplay::Level {

class LevelActionBase;

class LevelActionTrigger : public Engine::Behaviour, public Engine::ITriggerListener2D {
public:
    /// The trigger area (set in the scene).
    Engine::Ref<Engine::Collider2D> triggerCollider2D;

    /// The actions fired, in order: those on the same object, collected when created.
    const std::vector<Engine::Ref<LevelActionBase>>& LevelActions() const { return _levelActions; }
    /// Runs every action in order, then disables this component and its collider; a spent trigger
    /// does nothing.
    void Trigger();
    /// True once it fired.
    bool IsSpent() const { return _isSpent; }

    /// Collects the actions on the object.
    void Awake() override;
    /// Fires when the other collider belongs to the convoy.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    std::vector<Engine::Ref<LevelActionBase>> _levelActions;
    bool _isSpent = false;
};

}  // namespace Orbelle::Dustwain::Gameplay::Level
