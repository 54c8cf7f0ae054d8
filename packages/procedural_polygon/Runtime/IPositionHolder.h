#pragma once
// Anything with a position, so that any list of positioned things can be tested for convexity.
#include <glm/vec2.hpp>

namespace Kitwork::ProceduralPolygons {

class IPositionHolder {
public:
    /// Virtual, so holders are destroyed through the interface.
    virtual ~IPositionHolder() = default;
    /// The holder's position.
    virtual glm::vec2 position() const = 0;
};

}  // namespace Kitwork::ProceduralPolygons
