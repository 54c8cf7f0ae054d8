#pragma once
// Layout groups place the children of their element in a row (horizontal) or a column (vertical), in
// sibling order, inside the padding and with spacing between them. Children that are inactive, have no
// InterfaceRect or carry an enabled LayoutElement with ignoreLayout are left alone. The canvas runs every
// enabled group once per interface phase, parents before children; SetLayout runs one now.
//
// Along each axis a child's size is: with childControl on, its LayoutElement's preferred size (when
// set, else its current size) grown by an equal share of the free space when childForceExpand is on
// (along the cross axis: the whole inner size); with childControl off, its current size. Children are
// anchored to the group's top-left corner; what is left of the inner space is distributed by the child
// alignment.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/TextAnchor.h"

namespace Engine {

class InterfaceRect;

/// Inner margins of a group, in interface units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Per-child layout settings; a negative preferred size means "not set".
class LayoutElement : public Behaviour {
public:
    /// Whether layout groups skip this element.
    bool IgnoreLayout() const { return m_ignoreLayout; }
    /// Sets whether layout groups skip this element.
    void SetIgnoreLayout(bool value);
    /// Preferred width, or negative when not set.
    float PreferredWidth() const { return m_preferredWidth; }
    /// Sets the preferred width (negative: not set).
    void SetPreferredWidth(float value) { m_preferredWidth = value; }
    /// Preferred height, or negative when not set.
    float PreferredHeight() const { return m_preferredHeight; }
    /// Sets the preferred height (negative: not set).
    void SetPreferredHeight(float value) { m_preferredHeight = value; }

private:
    bool m_ignoreLayout = false;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
};

class LayoutGroup : public Behaviour {
public:
    /// Places the children now.
    virtual void SetLayout() = 0;
    /// Asks the canvases to collect their layout groups again (subclasses call the base first).
    void OnEnable() override;
    /// Asks the canvases to collect their layout groups again (subclasses call the base first).
    void OnDisable() override;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Inner margins.
    const RectOffset& Padding() const { return m_padding; }
    /// Sets the inner margins.
    void SetPadding(const RectOffset& padding) { m_padding = padding; }
    /// Space between neighbouring children.
    float Spacing() const { return m_spacing; }
    /// Sets the space between neighbouring children.
    void SetSpacing(float spacing) { m_spacing = spacing; }
    /// Where children sit when they do not fill the group.
    TextAnchor ChildAlignment() const { return m_alignment; }
    /// Sets the child alignment.
    void SetChildAlignment(TextAnchor alignment) { m_alignment = alignment; }
    /// Whether the group sets its children's widths.
    bool ChildControlWidth() const { return m_controlWidth; }
    /// Sets whether the group sets its children's widths.
    void SetChildControlWidth(bool value) { m_controlWidth = value; }
    /// Whether the group sets its children's heights.
    bool ChildControlHeight() const { return m_controlHeight; }
    /// Sets whether the group sets its children's heights.
    void SetChildControlHeight(bool value) { m_controlHeight = value; }
    /// Whether controlled widths share out the free width.
    bool ChildForceExpandWidth() const { return m_expandWidth; }
    /// Sets whether controlled widths share out the free width.
    void SetChildForceExpandWidth(bool value) { m_expandWidth = value; }
    /// Whether controlled heights share out the free height.
    bool ChildForceExpandHeight() const { return m_expandHeight; }
    /// Sets whether controlled heights share out the free height.
    void SetChildForceExpandHeight(bool value) { m_expandHeight = value; }

    /// Places the children along the group's axis.
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    bool m_vertical;
    RectOffset m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_controlWidth = true;
    bool m_controlHeight = true;
    bool m_expandWidth = true;
    bool m_expandHeight = true;
};

/// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace Engine
