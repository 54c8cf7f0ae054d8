#pragma once
// Puts what the player bought in the shop on the level's actors before the first frame, once they are
// all set up: the horse and outfit worn (the horse first, so the outfit dresses the rider shown) and the
// convoy's plating (extra health, the convoy starting at its new maximum).
#include "engine/core/Behaviour.h"
#include "game/Services/Shop/Shop.h"

namespace Orbelle::Dustwain::Gameplay::Level {

class ShopLoadout : public Engine::Behaviour {
public:
    /// What the shop's record said when the level was built.
    Services::Shop::ShopRecord shop;

    void Start() override;
};

}  // namespace Orbelle::Dustwain::Gameplay::Level
