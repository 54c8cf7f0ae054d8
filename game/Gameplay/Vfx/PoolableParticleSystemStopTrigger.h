#pragma once
// Reports that the particle system on its object has stopped. When created it sets that system's
// stop action to the callback mode, so the system neither deactivates nor destroys itself and the
// owner decides (the pooled effect hands itself back).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class ParticleSystem;
}

namespace Orbelle::Dustwain::Gameplay::Vfx {

class PoolableParticleSystemStopTrigger : public Engine::Behaviour {
public:
    /// Raised each time the particle system has stopped.
    Engine::Event<> Stopped;

    /// Hooks the particle system on the same object.
    void Awake() override;
    /// Unhooks it.
    void OnDestroy() override;

private:
    void OnParticleSystemStopped();
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
};

}  // namespace Orbelle::Dustwain::Gameplay::Vfx
