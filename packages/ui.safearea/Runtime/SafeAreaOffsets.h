#pragma once
// Insets from the four sides of a rectangle, in pixels or in element units.
#include <cmath>
#include <limits>
#include <string>

#include <glm/glm.hpp>

namespace Kitwork::SafeArea {

struct SafeAreaOffsets {
    float left = 0, right = 0, bottom = 0, top = 0;

    SafeAreaOffsets() = default;
    /// From the four insets.
    SafeAreaOffsets(float l, float r, float b, float t) : left(l), right(r), bottom(b), top(t) {}

    /// Left and right times v.x, bottom and top times v.y.
    friend SafeAreaOffsets operator*(const SafeAreaOffsets& o, glm::vec2 v) { return {o.left * v.x, o.right * v.x, o.bottom * v.y, o.top * v.y}; }
    /// Left and right divided by v.x, bottom and top by v.y.
    friend SafeAreaOffsets operator/(const SafeAreaOffsets& o, glm::vec2 v) { return {o.left / v.x, o.right / v.x, o.bottom / v.y, o.top / v.y}; }
    /// Per-side sum.
    friend SafeAreaOffsets operator+(const SafeAreaOffsets& a, const SafeAreaOffsets& b) {
        return {a.left + b.left, a.right + b.right, a.bottom + b.bottom, a.top + b.top};
    }
    /// Per-side difference.
    friend SafeAreaOffsets operator-(const SafeAreaOffsets& a, const SafeAreaOffsets& b) {
        return {a.left - b.left, a.right - b.right, a.bottom - b.bottom, a.top - b.top};
    }

    /// Every side approximately equal: |a − b| below max(1e-6 × max(|a|, |b|), 8 × the smallest positive
    /// (subnormal) float), so values near zero are told apart almost down to the last representable step.
    static bool Equals(const SafeAreaOffsets& x, const SafeAreaOffsets& y) {
        auto near = [](float a, float b) {
            const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
            return std::fabs(a - b) < tolerance;
        };
        return near(x.left, y.left) && near(x.right, y.right) && near(x.bottom, y.bottom) && near(x.top, y.top);
    }
    /// No side is NaN (infinities are valid).
    bool IsValid() const { return !std::isnan(left) && !std::isnan(right) && !std::isnan(bottom) && !std::isnan(top); }
    /// "(left: L right: R bottom: B top: T" (no closing parenthesis).
    std::string ToString() const;
};

}  // namespace Kitwork::SafeArea
