/*
 * Turns each enabling into one countdown, with the update phase stamped in OnEnable telling Update
 * when to begin.
 */
#include "game/Common/Behaviours/LimitedLifetime.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Orbelle::Common::Behaviours {

void LimitedLifetime::OnEnable() {
    _timer = lifeTime;
    _enabledInPhase = Engine::World::Instance().UpdatePhase();
}

void LimitedLifetime::Update() {
    if (Engine::World::Instance().UpdatePhase() == _enabledInPhase) return;  // enabled during this walk
    _timer -= Engine::Time::DeltaTime();
    // With lifeTime 0.5 and steps of 0.25 the second counted update ends it; zero or less ends on
    // the first.
    if (_timer > 0.0f) return;
    LifetimeEnded.Invoke();
    SetEnabled(false);
}

}  // namespace Orbelle::Common::Behaviours
