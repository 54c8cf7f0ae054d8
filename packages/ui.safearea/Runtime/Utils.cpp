/*
 * Turns the screen's safe area into per-side insets and turns interface rectangles into world
 * rectangles. Pixel margins are measured first, then multiplied by a per-axis factor to reach
 * element units. Nothing is cached, so each call reflects the current screen and transforms.
 */
#include "packages/ui.safearea/Runtime/Utils.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"

namespace Kitwork::SafeArea {

SafeAreaOffsets Utils::GetSafeAreaOffsets() {
    // Measured from the edges of the play field, which the overlay canvases cover (the whole screen
    // unless the program narrowed it): a cut-out beside a narrowed field leaves no margin inside it.
    const Engine::PixelRect& field = Engine::Screen::PlayField();
    const Engine::PixelRect safe = Engine::Screen::PlayFieldSafeArea();
    // Each side is clamped at 0, so a safe area reaching past the field gives no negative inset.
    // With a field from 0 to 1000 and a safe area at 44, 900 wide, left is 44 and right is 1000 -
    // 944 = 56.
    return {std::max(safe.x - field.x, 0.0f), std::max(field.x + field.width - (safe.width + safe.x), 0.0f), std::max(safe.y - field.y, 0.0f),
            std::max(field.y + field.height - (safe.height + safe.y), 0.0f)};
}

SafeAreaOffsets Utils::GetScaledSafeAreaOffsets(const Engine::Canvas& rootCanvas, const Engine::Transform& transform) {
    const glm::vec3 element = transform.LossyScale();
    const glm::vec3 canvas = rootCanvas.GetTransform().LossyScale();
    const float scale = rootCanvas.ScaleFactor();
    // The canvas's world scale and scale factor must be non-zero. At equal world scales and a
    // scale factor of 2, 44 pixels become 22 units.
    const glm::vec2 factor{element.x / canvas.x / scale, element.y / canvas.y / scale};
    return GetSafeAreaOffsets() * factor;
}

namespace {
// Only two opposite corners are transformed, so the result bounds the element only while it is
// unrotated; a mirroring scale makes the width or height negative.
Engine::RectF WorldRect(const Engine::InterfaceRect& rect, glm::vec2 lo, glm::vec2 hi) {
    const glm::mat4& m = rect.GetTransform().LocalToWorld();
    const glm::vec3 a = glm::vec3(m * glm::vec4(lo, 0.0f, 1.0f));
    const glm::vec3 b = glm::vec3(m * glm::vec4(hi, 0.0f, 1.0f));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}
}  // namespace

Engine::RectF Utils::GetScreenRect(const Engine::InterfaceRect& rect) { return WorldRect(rect, rect.Rect().Min(), rect.Rect().Max()); }

Engine::RectF Utils::GetScreenRect(const Engine::InterfaceRect& rect, const SafeAreaOffsets& offsets) {
    const Engine::RectF r = rect.Rect();
    // Offsets apply before the transform, so they are in local units.
    return WorldRect(rect, {r.x + offsets.left, r.y + offsets.bottom}, {r.x + r.width - offsets.right, r.y + r.height - offsets.top});
}

std::string Utils::GenerateName(const std::string& prefix, bool left, bool right, bool bottom, bool top) {
    std::string sides;
    auto add = [&](bool set, const char* name) {
        if (!set) return;
        // Left and bottom with prefix "Area" give "Area (left, bottom)".
        if (!sides.empty()) sides += ", ";
        sides += name;
    };
    add(left, "left");
    add(right, "right");
    add(bottom, "bottom");
    add(top, "top");
    return sides.empty() ? prefix : prefix + " (" + sides + ")";
}

}  // namespace Kitwork::SafeArea
