/*
 * Turns a sine phase, advanced by frame time, into an absolute rotation on each update.
 */
#include "game/Common/Behaviours/SinRotator.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Orbelle::Common::Behaviours {

glm::quat SinRotator::EulerRotation(glm::vec3 degrees) {
    const glm::quat x = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so swapping factors changes the pose when several axes
    // turn.
    return y * x * z;
}

void SinRotator::OnEnable() { _time = 0.0f; }

void SinRotator::Update() {
    _time += Engine::Time::DeltaTime() * speed;
    // Replaces the previous rotation instead of adding to it; an amplitude of 30 about z swings
    // between -30 and 30 degrees.
    GetTransform().SetRotation(EulerRotation(rotationAmplitude * std::sin(_time)));
}

}  // namespace Orbelle::Common::Behaviours
