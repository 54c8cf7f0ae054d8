/*
 * Awake switches the listed objects off and Trigger switches them on through the same handles,
 * both skipping a handle that yields no object.
 */
#include "game/Gameplay/Level/ActivateObjectsLevelAction.h"

namespace Orbelle::Dustwain::Gameplay::Level {

void ActivateObjectsLevelAction::Awake() {
    for (const auto& handle : objectsToActivate)
        if (auto* object = handle.Get()) object->SetActive(false);
}

void ActivateObjectsLevelAction::Trigger() {
    for (const auto& handle : objectsToActivate)
        if (auto* object = handle.Get()) object->SetActive(true);
}

}  // namespace Orbelle::Dustwain::Gameplay::Level
