/*
 * Polls the convoy through the wagon every frame, so a missing animation or a wagon not yet
 * initialized simply leaves the time scale as it was.
 */
#include "game/Gameplay/Entities/Convoy/WagonVisuals.h"

#include "engine/render/SkeletonAnimation.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

void WagonVisuals::Update() {
    auto* animation = skeletonAnimation.Get();
    auto* owner = wagon.Get();
    auto* convoy = owner ? owner->ConvoyEntity() : nullptr;
    if (animation && convoy) animation->SetTimeScale(convoy->NormalizedSpeed());
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
