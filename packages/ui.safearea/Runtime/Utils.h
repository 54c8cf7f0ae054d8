#pragma once
// Screen-side helpers of the safe-area module: the unsafe margins of the screen in pixels and in an
// element's units, the world rectangle of an interface rectangle, and names for safe-area objects.
#include <string>

#include "engine/ui/RectF.h"
#include "packages/ui.safearea/Runtime/SafeAreaOffsets.h"

namespace Engine {
class Canvas;
class InterfaceRect;
class Transform;
}  // namespace Engine

namespace Kitwork::SafeArea {

class Utils {
public:
    /// The unsafe margins in screen pixels, from the screen's safe area and the play field the overlay
    /// canvases cover (the whole screen unless the program narrowed it).
    static SafeAreaOffsets GetSafeAreaOffsets();
    /// The same margins in the units of `transform`'s element under `rootCanvas`.
    static SafeAreaOffsets GetScaledSafeAreaOffsets(const Engine::Canvas& rootCanvas, const Engine::Transform& transform);
    /// The world rectangle of `rect` (its lower-left and upper-right corners in world space).
    static Engine::RectF GetScreenRect(const Engine::InterfaceRect& rect);
    /// The same after insetting the local rectangle by `offsets`.
    static Engine::RectF GetScreenRect(const Engine::InterfaceRect& rect, const SafeAreaOffsets& offsets);
    /// The prefix alone when no side is set, else "prefix (left, right, bottom, top)" with the set sides.
    static std::string GenerateName(const std::string& prefix, bool left, bool right, bool bottom, bool top);
};

}  // namespace Kitwork::SafeArea
