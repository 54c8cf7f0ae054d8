/*
 * Clears a transform's children or returns its local placement to neutral.
 */
#include "game/Extensions/NodeExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Emberly::Extensions {

void NodeExtensions::DestroyAllChildren(Engine::Transform& node) {
    // Counting down keeps the remaining indices valid should a child leave the list.
    for (int i = node.ChildCount() - 1; i >= 0; --i) Engine::Destroy(&node.GetChild(i).GetSceneObject());
}

void NodeExtensions::LocalReset(Engine::Transform& node) {
    node.SetLocalPosition(glm::vec3(0.0f));
    node.SetLocalScale(glm::vec3(1.0f));
    // glm's quaternion constructor takes w first, hence the leading 1.
    node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace Emberly::Extensions
