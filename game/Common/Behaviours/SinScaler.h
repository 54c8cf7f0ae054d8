#pragma once
// Breathes an object: its local scale follows a sine of scaled time around the scale it was created
// with.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Orbelle::Common::Behaviours {

class SinScaler : public Engine::Behaviour {
public:
    /// How fast the sine advances (radians of its argument per second).
    float speed = 10.0f;
    /// Largest change of scale per axis.
    glm::vec3 scaleAmplitude{0.0f};

    /// Remembers the local scale as the rest scale.
    void Awake() override;
    /// Restarts the sine at 0.
    void OnEnable() override;
    /// Advances the sine and sets the local scale to rest scale + amplitude × sin(time).
    void Update() override;

private:
    glm::vec3 _initialScale{1.0f};
    float _time = 0.0f;
};

}  // namespace Orbelle::Common::Behaviours
