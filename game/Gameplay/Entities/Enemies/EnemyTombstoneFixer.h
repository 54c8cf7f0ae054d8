#pragma once
// Keeps a fallen enemy's grave under the living: its art's death animation calls FixTombstoneOrder.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Enemies {

/// Sends a fallen enemy's grave under the other sprites of its layer.
class EnemyTombstoneFixer : public Engine::Behaviour {
public:
    /// The group that sorts the enemy's art.
    Engine::Ref<Engine::SortingGroup> sortingGroup;
    /// Order −2 in its layer: below sprites at order 0 and above. Called by the death animation's event.
    void FixTombstoneOrder();
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Enemies
