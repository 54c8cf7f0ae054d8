/*
 * Walks the transform hierarchy below a scene object to give its descendants one layer.
 */
#include "game/Extensions/SceneObjectExtensions.h"

#include "engine/core/Transform.h"

namespace Emberly::Extensions {

void SceneObjectExtensions::SetLayerRecursively(Engine::SceneObject& sceneObject, int layer) {
    Engine::Transform& transform = sceneObject.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Engine::SceneObject& child = transform.GetChild(i).GetSceneObject();
        // Set by the parent's loop, so the object first passed in is skipped.
        child.SetLayer(layer);
        SetLayerRecursively(child, layer);
    }
}

}  // namespace Emberly::Extensions
