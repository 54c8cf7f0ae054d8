/*
 * Marks the sibling graphic's vertices dirty whenever the effect is switched on or off; without a
 * graphic both calls do nothing.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Engine {

Graphic* MeshEffect::TargetGraphic() const { return GetComponent<Graphic>(); }

void MeshEffect::OnEnable() {
    if (Graphic* graphic = TargetGraphic()) graphic->SetVerticesDirty();
}

void MeshEffect::OnDisable() {
    if (Graphic* graphic = TargetGraphic()) graphic->SetVerticesDirty();
}

}  // namespace Engine
