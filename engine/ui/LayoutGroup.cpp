/*
 * Places an element's children in a row or a column. SetLayout gathers the children that take part
 * with their starting sizes, spreads spare room over them, and then walks a cursor along the main
 * axis, handing each result to InterfaceRect::Set. Both directions share the code by indexing
 * vectors with main and cross. Own size must be laid out beforehand, as the inner space is read
 * from it.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"

namespace Engine {

void LayoutGroup::OnEnable() { Canvas::NotifyTreeChanged(*this); }

void LayoutGroup::OnDisable() { Canvas::NotifyTreeChanged(*this); }

void LayoutElement::SetIgnoreLayout(bool value) { m_ignoreLayout = value; }

namespace {
struct Child {
    InterfaceRect* rect;
    glm::vec2 size;      // current or preferred size
};
}  // namespace

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    InterfaceRect* own = GetComponent<InterfaceRect>();
    if (!own) return;
    // One vector serves all groups and keeps its capacity, so SetLayout must not be entered again
    // while the placing loop runs.
    static std::vector<Child> children;
    children.clear();
    Transform& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        SceneObject& object = transform.GetChild(i).GetSceneObject();
        if (!object.ActiveInHierarchy()) continue;
        InterfaceRect* rect = object.GetComponent<InterfaceRect>();
        if (!rect) continue;
        const LayoutElement* element = object.GetComponent<LayoutElement>();
        if (element && element->IsActiveAndEnabled() && element->IgnoreLayout()) continue;
        glm::vec2 size{rect->Width(), rect->Height()};
        if (element && element->IsActiveAndEnabled()) {
            if (m_controlWidth && element->PreferredWidth() >= 0) size.x = element->PreferredWidth();
            if (m_controlHeight && element->PreferredHeight() >= 0) size.y = element->PreferredHeight();
        }
        children.push_back({rect, size});
    }
    // Also protects the unsigned size() - 1 below from wrapping around.
    if (children.empty()) return;

    const int main = m_vertical ? 1 : 0;
    const int cross = 1 - main;
    const glm::vec2 inner{own->Width() - m_padding.left - m_padding.right, own->Height() - m_padding.top - m_padding.bottom};
    const bool control[2] = {m_controlWidth, m_controlHeight};
    const bool expand[2] = {m_expandWidth, m_expandHeight};

    float total = m_spacing * static_cast<float>(children.size() - 1);
    for (const Child& c : children) total += c.size[main];
    const float free = inner[main] - total;
    // With an inner width of 300, two children of 100 and spacing 20, 80 is free and each child
    // grows to 140. Children that are too large are not shrunk.
    if (control[main] && expand[main] && free > 0) {
        const float share = free / static_cast<float>(children.size());
        for (Child& c : children) c.size[main] += share;
        // The children now fill the axis, so the cursor starts at 0 under any alignment.
        total = inner[main];
    }
    if (control[cross] && expand[cross])
        for (Child& c : children) c.size[cross] = inner[cross];

    // Alignment: column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower) of the anchor.
    const int alignment = static_cast<int>(m_alignment);
    // Relies on the enum counting row by row: 5 is column 2 and row 1, giving fractions 1 and 0.5.
    const float fraction[2] = {static_cast<float>(alignment % 3) * 0.5f, static_cast<float>(alignment / 3) * 0.5f};

    // Goes negative when the children overflow, so centred ones stick out equally at both ends.
    float cursor = fraction[main] * (inner[main] - total);
    for (Child& c : children) {
        glm::vec2 topLeft;  // distance from the inner top-left corner, x right, y down
        topLeft[main] = cursor;
        topLeft[cross] = fraction[cross] * (inner[cross] - c.size[cross]);
        cursor += c.size[main] + m_spacing;
        const glm::vec2 pivot = c.rect->Pivot();
        const float x = m_padding.left + topLeft.x;
        const float y = m_padding.top + topLeft.y;
        // Converts to y up from the top-left anchor, measured to the pivot: y 10, height 40 and
        // pivot 0.5 give -30.
        const glm::vec2 position{x + pivot.x * c.size.x, -(y + (1.0f - pivot.y) * c.size.y)};
        // The group runs every frame: a child already in place is not laid out again.
        if (c.rect->AnchorMin() == glm::vec2(0.0f, 1.0f) && c.rect->AnchorMax() == glm::vec2(0.0f, 1.0f) &&
            c.rect->AnchoredPosition() == position && c.rect->SizeDelta() == c.size)
            continue;
        // Both anchors share one point, so the size delta is the full size.
        c.rect->Set({0.0f, 1.0f}, {0.0f, 1.0f}, pivot, position, c.size);
    }
}

}  // namespace Engine
