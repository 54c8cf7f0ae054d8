/*
 * Computes the stack layout recursively: widths pass down from parent to child, and heights come
 * back up. Arrange sizes each child before placing it, and the children's heights then give the
 * stack's own. It writes the rects of the children but not that of the root, so the caller has to
 * apply the returned height.
 */
#include "game/Plugins/Tinkerdeck/UI/StackLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/InterfaceRect.h"

namespace Tinkerdeck::UI {
namespace {

bool Takes(const Engine::SceneObject& child) {
    // Both passes of a row use this test, so the count that sets the share matches the children
    // placed.
    if (!child.ActiveSelf() || !child.GetComponent<Engine::InterfaceRect>()) return false;
    const auto* element = child.GetComponent<Engine::LayoutElement>();
    return !(element && element->IsEnabled() && element->IgnoreLayout());
}

// Differences under 0.01 units count as equal, which lets Place leave an unchanged rect unwritten.
bool Near(glm::vec2 a, glm::vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

// Places `rect` with its top-left corner at (x, -y) of its parent's top-left corner.
void Place(Engine::InterfaceRect& rect, float x, float y, float width, float height) {
    const glm::vec2 corner(0.0f, 1.0f);
    const glm::vec2 position(x, -y), size(width, height);
    if (Near(rect.AnchorMin(), corner) && Near(rect.AnchorMax(), corner) && Near(rect.Pivot(), corner) &&
        Near(rect.AnchoredPosition(), position) && Near(rect.SizeDelta(), size))
        return;
    rect.Set(corner, corner, corner, position, size);
}

float OwnHeight(const Engine::SceneObject& object) {
    const auto* element = object.GetComponent<Engine::LayoutElement>();
    // A negative preferred height means none is given; zero is a real height and is kept.
    if (element && element->PreferredHeight() >= 0.0f) return element->PreferredHeight();
    const auto* rect = object.GetComponent<Engine::InterfaceRect>();
    return rect ? rect->SizeDelta().y : 0.0f;
}

}  // namespace

float StackLayout::Arrange(Engine::Transform& root, float width) {
    Engine::SceneObject& object = root.GetSceneObject();
    const StackLayout* stack = object.GetComponent<StackLayout>();
    if (!stack) return OwnHeight(object);

    const Engine::RectOffset& pad = stack->padding;
    const float inner = std::max(0.0f, width - pad.left - pad.right);
    int count = 0;
    for (int i = 0; i < root.ChildCount(); ++i)
        if (Takes(root.GetChild(i).GetSceneObject())) ++count;

    float height = 0.0f;
    if (stack->horizontal) {
        // Width 300 with 10 left and right leaves 280; three children 5 apart get (280 - 10) / 3 =
        // 90 each, at x 10, 105 and 200.
        const float share = count > 0 ? (inner - stack->spacing * static_cast<float>(count - 1)) / static_cast<float>(count) : 0.0f;
        int index = 0;
        for (int i = 0; i < root.ChildCount(); ++i) {
            Engine::Transform& child = root.GetChild(i);
            if (!Takes(child.GetSceneObject())) continue;
            const float childHeight = Arrange(child, share);
            Place(*child.GetSceneObject().GetComponent<Engine::InterfaceRect>(), pad.left + index * (share + stack->spacing), pad.top,
                  share, childHeight);
            height = std::max(height, childHeight);
            ++index;
        }
    } else {
        float y = pad.top;
        int index = 0;
        for (int i = 0; i < root.ChildCount(); ++i) {
            Engine::Transform& child = root.GetChild(i);
            if (!Takes(child.GetSceneObject())) continue;
            // The gap goes before each child but the first, so none trails the last one.
            if (index > 0) y += stack->spacing;
            const float childHeight = Arrange(child, inner);
            Place(*child.GetSceneObject().GetComponent<Engine::InterfaceRect>(), pad.left, y, inner, childHeight);
            y += childHeight;
            ++index;
        }
        // Takes the top padding back out, because the return adds it for rows and columns alike.
        height = y - pad.top;
    }
    return pad.top + height + pad.bottom;
}

}  // namespace Tinkerdeck::UI
