/*
 * Keeps the layer matrix as one 32-bit mask per layer, where bit b of row a tells whether the two
 * layers meet. Setting a pair writes both rows, so a lookup reads just one. A change marks the
 * world's filters dirty, and its next sync re-filters the colliders.
 */
#include "engine/physics/Physics2D.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace Engine {
namespace {
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// Filled on first use, so a caller during static initialisation also finds every pair meeting.
std::array<std::uint32_t, Physics2D::LayerCount>& Matrix() {
    static std::array<std::uint32_t, Physics2D::LayerCount> matrix = [] {
        std::array<std::uint32_t, Physics2D::LayerCount> all{};
        all.fill(kAllLayers);
        return all;
    }();
    return matrix;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::LayerCount; }
}  // namespace

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics2D::SetLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    auto& matrix = Matrix();
    // Kept to skip re-filtering all colliders when the call changes nothing.
    const std::array<std::uint32_t, 2> before{matrix[a], matrix[b]};
    if (collide) {
        // Layers 1 and 3 set bit 3 in row 1 and bit 1 in row 3.
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
    if (before[0] != matrix[a] || before[1] != matrix[b]) PhysicsWorld2D::Instance().MarkFiltersDirty();
}

bool Physics2D::GetLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Matrix()[a] >> b) & 1u;
}

std::uint32_t Physics2D::LayerCollisionMask(int layer) { return ValidLayer(layer) ? Matrix()[layer] : 0u; }

void Physics2D::ResetLayerCollisions() {
    auto& matrix = Matrix();
    for (std::uint32_t mask : matrix)
        if (mask != kAllLayers) {
            matrix.fill(kAllLayers);
            PhysicsWorld2D::Instance().MarkFiltersDirty();
            return;
        }
}

}  // namespace Engine
