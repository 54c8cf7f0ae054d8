/*
 * Lowers the sorting order of one group on request, and does nothing when the reference is unset.
 */
#include "game/Gameplay/Entities/Enemies/EnemyTombstoneFixer.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Enemies {

void EnemyTombstoneFixer::FixTombstoneOrder() {
    if (auto* group = sortingGroup.Get()) group->SetSortingOrder(-2);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Enemies
