#pragma once
// The player's rider as an entity: the kind the enemies' detectors look for and the camera follows.
// Its health is never initialized, so hits leave it unaffected.
#include "game/Gameplay/Entities/Entity.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

class CowboyEntity : public Entity {
public:
    /// Always Cowboy.
    Entities::EntityType EntityType() const override { return Entities::EntityType::Cowboy; }
    /// Stores itself as the level's cowboy.
    void Awake() override;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
