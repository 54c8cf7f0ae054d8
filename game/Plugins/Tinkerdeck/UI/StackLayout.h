#pragma once
// The debug menu's layout: a stack puts its active children in a column (or a row) inside its padding,
// and takes the height its children need. A column gives every child its full inner width; a row
// shares the inner width equally. A child that is not a stack keeps the preferred height of its layout
// element (or its current height). Children whose layout element ignores layout are left alone.
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {
class Transform;
}

namespace Tinkerdeck::UI {

class StackLayout final : public Engine::Behaviour {
public:
    /// True for a row, false for a column.
    bool horizontal = false;
    /// Inner margins, in interface units.
    Engine::RectOffset padding;
    /// Space between children.
    float spacing = 0.0f;

    /// Lays out `root` (a stack or a plain element) for a given width; returns its height and sets it.
    static float Arrange(Engine::Transform& root, float width);
};

}  // namespace Tinkerdeck::UI
