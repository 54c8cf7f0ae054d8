/*
 * Recolours a graphic's mesh by bilinear interpolation of four corner colours. ModifyMesh measures
 * the mesh's bounds, turns each vertex's position into two fractions, mixes the corner colours one
 * channel at a time and combines the result with the vertex's own colour through the chosen blend
 * function. The setters mark the graphic found by TryGetGraphic dirty, so that new values reach
 * the mesh at its next rebuild.
 */
#include "packages/ui-goodies/Runtime/UIGradient.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Kitwork::UIGoodies {

namespace {

// Converts toward zero and keeps the low 8 bits, as a byte cast does.
std::uint8_t Trunc(float value) { return static_cast<std::uint8_t>(static_cast<int>(value) & 0xFF); }

// The difference is taken as int, so a falling channel works too: t = 0.5 from 255 to 0 gives
// 127.5, cut to 127.
std::uint8_t Lerp(float t, std::uint8_t from, std::uint8_t to) {
    return Trunc(t * static_cast<float>(static_cast<int>(to) - static_cast<int>(from)) + static_cast<float>(from));
}

// Scales one channel by the other over 255: 128 with 128 gives 64.25, cut to 64, and 255 with 255
// stays 255.
std::uint8_t Multiply(std::uint8_t o, std::uint8_t n) { return Trunc(static_cast<float>(o) * UIGradient::DIVISOR * static_cast<float>(n)); }

// Place of `value` between min and max, clamped to [0, 1]; a flat range maps to 0.
float Fraction(float value, float min, float max) {
    const float range = max - min;
    // Avoids a division by zero; a mesh with no width takes the left colours, and one with no
    // height the bottom colours.
    if (range == 0.0f) return 0.0f;
    return std::clamp((value - min) / range, 0.0f, 1.0f);
}

}  // namespace

UIGradient::UIGradient() { m_vertexStream.reserve(36); }

void UIGradient::SetBlendMode(BlendMode mode) {
    if (mode == m_blendMode) return;
    m_blendMode = mode;
    Engine::Graphic* graphic = nullptr;
    if (TryGetGraphic(graphic)) graphic->SetVerticesDirty();
}

void UIGradient::SetColor(Engine::Color32& field, Engine::Color32 value) {
    if (field == value) return;
    field = value;
    Engine::Graphic* graphic = nullptr;
    if (TryGetGraphic(graphic)) graphic->SetVerticesDirty();
}

bool UIGradient::TryGetGraphic(Engine::Graphic*& graphic) {
    // A cached graphic that was destroyed since counts as not found.
    if (!m_hasGraphicCache || !m_graphicCache) {
        m_graphicCache = GetComponent<Engine::Graphic>();
        m_hasGraphicCache = static_cast<bool>(m_graphicCache);
    }
    graphic = m_graphicCache.Get();
    return m_hasGraphicCache;
}

Engine::Color32 UIGradient::ApplyNoBlend(Engine::Color32 originalColor, Engine::Color32 newColor) {
    return {newColor.r, newColor.g, newColor.b, Multiply(originalColor.a, newColor.a)};
}

Engine::Color32 UIGradient::ApplyMultiply(Engine::Color32 originalColor, Engine::Color32 newColor) {
    return {Multiply(originalColor.r, newColor.r), Multiply(originalColor.g, newColor.g), Multiply(originalColor.b, newColor.b),
            Multiply(originalColor.a, newColor.a)};
}

Engine::Color32 UIGradient::ApplyAdditive(Engine::Color32 originalColor, Engine::Color32 newColor) {
    // The sum is an int, so 200 + 100 reaches 300 and is capped at 255 instead of wrapping to 44.
    auto add = [](std::uint8_t o, std::uint8_t n) { return static_cast<std::uint8_t>(std::min(o + n, 255)); };
    return {add(originalColor.r, newColor.r), add(originalColor.g, newColor.g), add(originalColor.b, newColor.b),
            Multiply(originalColor.a, newColor.a)};
}

void UIGradient::ModifyMesh(Engine::VertexStream& stream) {
    if (!IsActiveAndEnabled()) return;
    stream.GetUIVertexStream(m_vertexStream);
    if (m_vertexStream.empty()) return;

    // Starting from a real vertex rather than from zero keeps the origin out of the bounds when
    // the mesh lies away from it.
    float minX = m_vertexStream[0].position.x, maxX = minX;
    float minY = m_vertexStream[0].position.y, maxY = minY;
    for (const Engine::UIVertex& v : m_vertexStream) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }

    Engine::UIVertex vertex;
    const int count = stream.CurrentVertCount();
    for (int i = 0; i < count; ++i) {
        stream.PopulateUIVertex(vertex, i);
        const float tx = Fraction(vertex.position.x, minX, maxX);
        const float ty = Fraction(vertex.position.y, minY, maxY);
        // Mixes along x on the bottom and top edges, then between the two along y. With tx and ty
        // at 0.5, a bottom edge from 0 to 200 gives 100, a top edge of 200 throughout stays 200,
        // and the result is 150.
        auto channel = [&](std::uint8_t Engine::Color32::*c) {
            const std::uint8_t bottom = Lerp(tx, m_bottomLeftColor.*c, m_bottomRightColor.*c);
            const std::uint8_t top = Lerp(tx, m_topLeftColor.*c, m_topRightColor.*c);
            return Lerp(ty, bottom, top);
        };
        const Engine::Color32 gradient(channel(&Engine::Color32::r), channel(&Engine::Color32::g), channel(&Engine::Color32::b),
                                       channel(&Engine::Color32::a));
        switch (m_blendMode) {
            case BlendMode::None: vertex.color = ApplyNoBlend(vertex.color, gradient); break;
            case BlendMode::Multiply: vertex.color = ApplyMultiply(vertex.color, gradient); break;
            case BlendMode::Additive: vertex.color = ApplyAdditive(vertex.color, gradient); break;
            default: break;
        }
        stream.SetUIVertex(vertex, i);
    }
}

}  // namespace Kitwork::UIGoodies
