#pragma once
// The nine points of a box that text and layout align to: a world text's origin, an interface text's
// alignment inside its rect, a layout group's placement of its children.
namespace Engine {

/// A corner, edge middle or centre of a box, in reading order.
enum class TextAnchor : int {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

}  // namespace Engine
