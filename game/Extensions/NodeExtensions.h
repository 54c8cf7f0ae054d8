#pragma once
// Transform helpers of the in-house library.
#include "engine/core/Transform.h"

namespace Emberly::Extensions {

class NodeExtensions {
public:
    /// Destroys every child's scene object (at the end of the frame), from the last child to the first.
    static void DestroyAllChildren(Engine::Transform& node);
    /// Local position zero, local scale one, local rotation identity.
    static void LocalReset(Engine::Transform& node);
};

}  // namespace Emberly::Extensions
