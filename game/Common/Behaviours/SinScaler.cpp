/*
 * Offsets the scale captured in Awake by a sine of accumulated frame time.
 */
#include "game/Common/Behaviours/SinScaler.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Orbelle::Common::Behaviours {

void SinScaler::Awake() { _initialScale = GetTransform().LocalScale(); }

void SinScaler::OnEnable() { _time = 0.0f; }

void SinScaler::Update() {
    _time += Engine::Time::DeltaTime() * speed;
    // Starts from the rest scale, so offsets don't accumulate: rest 1 with amplitude 0.2 gives 0.8
    // to 1.2.
    GetTransform().SetLocalScale(_initialScale + scaleAmplitude * std::sin(_time));
}

}  // namespace Orbelle::Common::Behaviours
