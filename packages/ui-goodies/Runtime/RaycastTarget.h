#pragma once
// An invisible interface graphic that only catches pointer input over its rectangle: it never asks for
// a rebuild and its mesh is always empty.
#include "engine/ui/Graphic.h"

namespace Kitwork::UIGoodies {

class RaycastTarget : public Engine::Graphic {
public:
    /// Nothing to rebuild: the graphic never draws.
    void SetVerticesDirty() override {}
    /// Nothing to refresh: the graphic has no material of its own.
    void SetMaterialDirty() override {}

protected:
    /// Leaves the stream empty.
    void OnPopulateMesh(Engine::VertexStream& stream) override { stream.Clear(); }
};

}  // namespace Kitwork::UIGoodies
