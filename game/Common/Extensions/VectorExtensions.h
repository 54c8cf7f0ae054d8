#pragma once
// Vector helpers of the common library: one component replaced or increased, and conversions
// between 2D and 3D.
#include <glm/glm.hpp>

namespace Orbelle::Common::Extensions {

class VectorExtensions {
public:
    /// The vector with x replaced.
    static glm::vec2 WithX(glm::vec2 v, float x) { return glm::vec2(x, v.y); }
    /// The vector with y replaced.
    static glm::vec2 WithY(glm::vec2 v, float y) { return glm::vec2(v.x, y); }
    /// The vector with x replaced.
    static glm::vec3 WithX(glm::vec3 v, float x) { return glm::vec3(x, v.y, v.z); }
    /// The vector with y replaced.
    static glm::vec3 WithY(glm::vec3 v, float y) { return glm::vec3(v.x, y, v.z); }
    /// The vector with z replaced.
    static glm::vec3 WithZ(glm::vec3 v, float z) { return glm::vec3(v.x, v.y, z); }

    /// The vector with `amount` added to x.
    static glm::vec2 WithIncX(glm::vec2 v, float amount) { return glm::vec2(v.x + amount, v.y); }
    /// The vector with `amount` added to y.
    static glm::vec2 WithIncY(glm::vec2 v, float amount) { return glm::vec2(v.x, v.y + amount); }
    /// The vector with `amount` added to x.
    static glm::vec3 WithIncX(glm::vec3 v, float amount) { return glm::vec3(v.x + amount, v.y, v.z); }
    /// The vector with `amount` added to y.
    static glm::vec3 WithIncY(glm::vec3 v, float amount) { return glm::vec3(v.x, v.y + amount, v.z); }
    /// The vector with `amount` added to z.
    static glm::vec3 WithIncZ(glm::vec3 v, float amount) { return glm::vec3(v.x, v.y, v.z + amount); }

    /// x and y; z is dropped.
    static glm::vec2 ToVector2(glm::vec3 v) { return glm::vec2(v.x, v.y); }
    /// x and y with the given z.
    static glm::vec3 ToVector3WithZ(glm::vec2 v, float z) { return glm::vec3(v.x, v.y, z); }
};

}  // namespace Orbelle::Common::Extensions
