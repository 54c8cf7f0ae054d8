#pragma once
// Plays a wagon's skeletal animation at the convoy's normalised speed: still while the convoy idles,
// faster than normal while it is accelerated.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SkeletonAnimation;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

class Wagon;

class WagonVisuals : public Engine::Behaviour {
public:
    /// The wagon's skeletal animation.
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;
    /// The wagon.
    Engine::Ref<Convoy::Wagon> wagon;

    /// Sets the animation's time scale to the convoy's normalised speed.
    void Update() override;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
