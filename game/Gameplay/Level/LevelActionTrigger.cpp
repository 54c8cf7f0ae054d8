/*
 * Collects the action components of its own object once in Awake, then runs them in that order on
 * the first convoy contact or direct call; an action added to the object later is not picked up.
 */
#include "game/Gameplay/Level/LevelActionTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Extensions/SceneObjectExtensions.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Level/LevelActionBase.h"

namespace Orbelle::Dustwain::Gameplay::Level {

void LevelActionTrigger::Awake() {
    std::vector<LevelActionBase*> actions;
    GetSceneObject().GetComponents<LevelActionBase>(actions);
    for (auto* action : actions) _levelActions.emplace_back(action);
}

void LevelActionTrigger::Trigger() {
    // Fires at most once per level, also when called directly.
    if (_isSpent) return;
    // Marked before the actions run, so an action that leads back to this method finds it spent
    // instead of firing the list again.
    _isSpent = true;
    for (const auto& handle : _levelActions)
        if (auto* action = handle.Get()) action->Trigger();
    SetEnabled(false);
    if (auto* collider = triggerCollider2D.Get()) collider->SetEnabled(false);
}

void LevelActionTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    Entities::Convoy::ConvoyEntity* convoy = nullptr;
    if (!Emberly::Extensions::SceneObjectExtensions::TryGetComponentEverywhere(other.GetSceneObject(), convoy)) return;
    Trigger();
}

}  // namespace Orbelle::Dustwain::Gameplay::Level
