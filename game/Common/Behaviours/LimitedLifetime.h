#pragma once
// Counts a lifetime down on scaled time and announces its end; what happens then is up to the
// listener (this component destroys nothing).
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Orbelle::Common::Behaviours {

class LimitedLifetime : public Engine::Behaviour {
public:
    /// Seconds of scaled time from enabling to the end.
    float lifeTime = 10.0f;
    /// Raised once per enabling when the lifetime has run out; the component then disables itself.
    Engine::Event<> LifetimeEnded;

    /// Starts a new countdown.
    void OnEnable() override;
    /// Counts down; at or below zero raises LifetimeEnded and disables the component. The countdown
    /// starts with the first update phase after the enabling, as it does for a new component, so a
    /// lifetime enabled again (a pooled object handed out anew) lasts as long wherever it sits in
    /// the update list.
    void Update() override;

private:
    float _timer = 0.0f;
    std::uint64_t _enabledInPhase = 0;
};

}  // namespace Orbelle::Common::Behaviours
