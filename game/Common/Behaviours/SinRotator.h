#pragma once
// Rocks an object back and forth: its world rotation follows a sine of scaled time.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"

namespace Orbelle::Common::Behaviours {

class SinRotator : public Engine::Behaviour {
public:
    /// How fast the sine advances (radians of its argument per second).
    float speed = 10.0f;
    /// Largest rotation per axis, in degrees.
    glm::vec3 rotationAmplitude{0.0f};

    /// Restarts the sine at 0.
    void OnEnable() override;
    /// Advances the sine and sets the world rotation to the Euler angles amplitude × sin(time).
    void Update() override;

    /// The rotation of Euler angles in degrees: about z first, then x, then y.
    static glm::quat EulerRotation(glm::vec3 degrees);

private:
    float _time = 0.0f;
};

}  // namespace Orbelle::Common::Behaviours
