#pragma once
// Corner lists and small helpers shared by the procedural polygon tests.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scope/EngineScope.h"
#include "packages/procedural_polygon/Runtime/Corner.h"
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"

namespace PolygonTests {

/// The polygon module's own process-wide part, for the tests' engine scopes: its mesh cache.
inline const Engine::ScopePart kPolygonParts[] = {
    {"polygon mesh cache", nullptr, [] { Kitwork::ProceduralPolygons::MeshGenerator::ClearCache(); }},
};

using Kitwork::ProceduralPolygons::Corner;

/// The plain rectangle, clockwise from the bottom-left, every corner rounded by `value`.
inline std::vector<Corner> Rectangle(float value = 0.0f, bool percent = false) {
    std::vector<Corner> corners;
    for (glm::vec2 anchor : {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)})
        corners.push_back(Corner::Create({0, 0}, anchor, value, percent, Engine::Color::White()));
    return corners;
}

/// The same corners in counter-clockwise order.
inline std::vector<Corner> ReversedRectangle() {
    std::vector<Corner> corners = Rectangle();
    return {corners.rbegin(), corners.rend()};
}

/// Corners at fixed positions (anchors at the centre, the offsets are the positions).
inline std::vector<Corner> AtPositions(const std::vector<glm::vec2>& positions, float value = 0.0f) {
    std::vector<Corner> corners;
    for (glm::vec2 p : positions) corners.push_back(Corner::Create(p, {0.5f, 0.5f}, value, false, Engine::Color::White()));
    return corners;
}

}  // namespace PolygonTests
