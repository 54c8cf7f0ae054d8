#pragma once
// Transform helpers of the common library: replace one component of the world position, the local
// position or the local scale, keeping the other two.
#include "engine/core/Transform.h"

namespace Orbelle::Common::Extensions {

class NodeExtensions {
public:
    /// Replaces the world position's x.
    static void SetPosX(Engine::Transform& node, float value) { SetAxis(node, 0, value); }
    /// Replaces the world position's y.
    static void SetPosY(Engine::Transform& node, float value) { SetAxis(node, 1, value); }
    /// Replaces the world position's z.
    static void SetPosZ(Engine::Transform& node, float value) { SetAxis(node, 2, value); }
    /// Replaces the local position's x.
    static void SetLocalPosX(Engine::Transform& node, float value) { SetLocalAxis(node, 0, value); }
    /// Replaces the local position's y.
    static void SetLocalPosY(Engine::Transform& node, float value) { SetLocalAxis(node, 1, value); }
    /// Replaces the local position's z.
    static void SetLocalPosZ(Engine::Transform& node, float value) { SetLocalAxis(node, 2, value); }
    /// Replaces the local scale's x.
    static void SetLocalScaleX(Engine::Transform& node, float value) { SetScaleAxis(node, 0, value); }
    /// Replaces the local scale's y.
    static void SetLocalScaleY(Engine::Transform& node, float value) { SetScaleAxis(node, 1, value); }
    /// Replaces the local scale's z.
    static void SetLocalScaleZ(Engine::Transform& node, float value) { SetScaleAxis(node, 2, value); }

private:
    static void SetAxis(Engine::Transform& node, int axis, float value) {
        glm::vec3 p = node.Position();
        p[axis] = value;
        node.SetPosition(p);
    }
    static void SetLocalAxis(Engine::Transform& node, int axis, float value) {
        glm::vec3 p = node.LocalPosition();
        p[axis] = value;
        node.SetLocalPosition(p);
    }
    static void SetScaleAxis(Engine::Transform& node, int axis, float value) {
        glm::vec3 s = node.LocalScale();
        s[axis] = value;
        node.SetLocalScale(s);
    }
};

}  // namespace Orbelle::Common::Extensions
