#pragma once
// A mesh effect that colours any interface graphic with a four-corner gradient over the bounds of its
// mesh, blended with the vertex colours. The gradient's alpha always multiplies, so it can fade.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/VertexStream.h"

namespace Kitwork::UIGoodies {

class UIGradient : public Engine::MeshEffect {
public:
    /// How the gradient combines with the vertex colours (stored by number). Editor heading:
    /// "How Vertex colors should blend".
    enum class BlendMode : std::int32_t { None = 0, Multiply = 1, Additive = 2 };

    /// 1/255 in single precision: turns an 8-bit channel into a factor.
    static constexpr float DIVISOR = 1.0f / 255.0f;

    UIGradient();

    /// Colour at the top-left of the mesh's bounds.
    Engine::Color32 topLeftColor() const { return m_topLeftColor; }
    /// Sets the top-left colour (the graphic rebuilds when it changes).
    void SetTopLeftColor(Engine::Color32 value) { SetColor(m_topLeftColor, value); }
    /// Colour at the top-right.
    Engine::Color32 topRightColor() const { return m_topRightColor; }
    /// Sets the top-right colour.
    void SetTopRightColor(Engine::Color32 value) { SetColor(m_topRightColor, value); }
    /// Colour at the bottom-left.
    Engine::Color32 bottomLeftColor() const { return m_bottomLeftColor; }
    /// Sets the bottom-left colour.
    void SetBottomLeftColor(Engine::Color32 value) { SetColor(m_bottomLeftColor, value); }
    /// Colour at the bottom-right.
    Engine::Color32 bottomRightColor() const { return m_bottomRightColor; }
    /// Sets the bottom-right colour.
    void SetBottomRightColor(Engine::Color32 value) { SetColor(m_bottomRightColor, value); }
    /// The blend mode.
    BlendMode blendMode() const { return m_blendMode; }
    /// Sets the blend mode (the graphic rebuilds when it changes).
    void SetBlendMode(BlendMode mode);

    /// Stores `value` in `field` and marks the graphic's geometry dirty, unless they are already equal.
    void SetColor(Engine::Color32& field, Engine::Color32 value);
    /// The graphic on the same object, looked up once found (a failed lookup is retried next time).
    bool TryGetGraphic(Engine::Graphic*& graphic);

    /// r, g, b of the gradient; alpha multiplied.
    static Engine::Color32 ApplyNoBlend(Engine::Color32 originalColor, Engine::Color32 newColor);
    /// Every channel multiplied.
    static Engine::Color32 ApplyMultiply(Engine::Color32 originalColor, Engine::Color32 newColor);
    /// r, g, b added (up to 255); alpha multiplied.
    static Engine::Color32 ApplyAdditive(Engine::Color32 originalColor, Engine::Color32 newColor);

    /// Recolours the graphic's vertices by their place in the mesh's bounds.
    void ModifyMesh(Engine::VertexStream& stream) override;

private:
    Engine::Color32 m_topLeftColor{255, 255, 255, 255};
    Engine::Color32 m_topRightColor{255, 255, 255, 255};
    Engine::Color32 m_bottomLeftColor{255, 255, 255, 255};
    Engine::Color32 m_bottomRightColor{255, 255, 255, 255};
    BlendMode m_blendMode = BlendMode::None;
    std::vector<Engine::UIVertex> m_vertexStream;
    Engine::Ref<Engine::Graphic> m_graphicCache;
    bool m_hasGraphicCache = false;
};

}  // namespace Kitwork::UIGoodies

template <>
inline constexpr auto Engine::EnumTable<Kitwork::UIGoodies::UIGradient::BlendMode> =
    std::to_array<Engine::EnumEntry<Kitwork::UIGoodies::UIGradient::BlendMode>>({
        {Kitwork::UIGoodies::UIGradient::BlendMode::None, "None"},
        {Kitwork::UIGoodies::UIGradient::BlendMode::Multiply, "Multiply"},
        {Kitwork::UIGoodies::UIGradient::BlendMode::Additive, "Additive"},
    });
