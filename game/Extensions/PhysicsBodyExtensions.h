#pragma once
// Helpers for physics bodies.
#include "engine/physics/Body2D.h"

namespace Emberly::Extensions {

class PhysicsBodyExtensions {
public:
    PhysicsBodyExtensions() = delete;

    /// Stops a 2D body: velocity zero and angular velocity 0.
    static void Stop(Engine::Body2D& body) {
        body.SetVelocity(glm::vec2(0.0f));
        body.SetAngularVelocity(0.0f);
    }
};

}  // namespace Emberly::Extensions
