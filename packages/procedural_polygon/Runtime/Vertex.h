#pragma once
// One point of a polygon outline produced by the shape generator.
#include <glm/vec2.hpp>

#include "engine/render/Color.h"

namespace Kitwork::ProceduralPolygons {

struct Vertex {
    /// Point of the outline, relative to the rectangle's centre.
    glm::vec2 position{0.0f, 0.0f};
    /// Unit vector out of the polygon, along the bisector of the two adjacent segments.
    glm::vec2 normal{0.0f, 0.0f};
    /// Texture coordinate of the point.
    glm::vec2 uv{0.0f, 0.0f};
    /// 1 - |cos| of the turn at this point: 0 on a straight run, 1 at a right angle.
    float deviationRatio = 0.0f;
    /// Colour of the corner that produced the point.
    Engine::Color color = Engine::Color::White();
};

}  // namespace Kitwork::ProceduralPolygons
