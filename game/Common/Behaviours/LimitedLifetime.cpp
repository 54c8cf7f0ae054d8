/*
 * Turns frame time into a one-shot event.
 */
#include "game/Common/Behaviours/LimitedLifetime.h"

#include "engine/core/Time.h"

namespace Orbelle::Common::Behaviours {

void LimitedLifetime::OnEnable() { _timer = lifeTime; }

void LimitedLifetime::Update() {
    _timer -= Engine::Time::DeltaTime();
    if (_timer > 0.0f) return;
    LifetimeEnded.Invoke();
    // Otherwise the timer, still at or below zero, would raise the event again next frame.
    SetEnabled(false);
}

}  // namespace Orbelle::Common::Behaviours
