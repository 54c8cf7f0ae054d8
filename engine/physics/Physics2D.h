#pragma once
// Process-wide 2D physics settings: the layer collision matrix. Every scene object has a layer (0..31);
// two colliders can touch only when their layers meet in this matrix. All pairs meet by default.
#include <cstdint>

namespace Engine {

class Physics2D {
public:
    Physics2D() = delete;

    /// Number of layers.
    static constexpr int LayerCount = 32;

    /// Lets layers `a` and `b` meet or not (symmetric). Existing contacts follow at the next physics
    /// step: pairs that no longer meet end with end notifications. Layers outside 0..31 are an error
    /// that is logged and ignored.
    static void SetLayerCollision(int a, int b, bool collide);
    /// True when colliders on layers `a` and `b` may touch (false for layers outside 0..31).
    static bool GetLayerCollision(int a, int b);
    /// The layers that layer `layer` meets, one bit per layer (0 for a layer outside 0..31).
    static std::uint32_t LayerCollisionMask(int layer);
    /// Every pair of layers meets again (tests, scene resets).
    static void ResetLayerCollisions();
};

}  // namespace Engine
