#pragma once
// Text in the world (damage numbers, labels): a string drawn with the DejaVu font at a size in world
// units, anchored at its object's origin and tinted by a colour. The glyphs are rasterized when the
// text changes or when its size on screen calls for another pixel size, not every frame.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"

namespace Engine {

/// How the lines of a multi-line text are aligned to each other.
enum class TextAlignment : int { Left = 0, Center = 1, Right = 2 };

class TextRenderer : public Renderer {
public:
    TextRenderer() = default;
    /// A renderer showing `text`.
    explicit TextRenderer(std::string text) : m_text(std::move(text)) {}

    /// The text.
    const std::string& Text() const { return m_text; }
    /// Replaces the text.
    void SetText(std::string text);
    /// Height of one line in world units (default 0.5).
    float CharacterSize() const { return m_characterSize; }
    /// Sets the line height in world units.
    void SetCharacterSize(float size);
    /// The tint (white glyphs times this colour).
    const Color& GetColor() const { return m_color; }
    /// Sets the tint, alpha included.
    void SetColor(const Color& color) { m_color = color; }
    /// The anchor.
    TextAnchor Anchor() const { return m_anchor; }
    /// Sets the anchor.
    void SetAnchor(TextAnchor anchor) { m_anchor = anchor; }
    /// The alignment of lines.
    TextAlignment Alignment() const { return m_alignment; }
    /// Sets the alignment of lines.
    void SetAlignment(TextAlignment alignment);
    /// The size of the text's box in local units (zero for empty text or without the font).
    glm::vec2 Size() const;

    Bounds2D WorldBounds() const override;
    void Draw(DrawContext& context) override;

private:
    void Measure() const;
    Bounds2D LocalBox() const;

    std::string m_text;
    float m_characterSize = 0.5f;
    Color m_color = Color::White();
    TextAnchor m_anchor = TextAnchor::MiddleCenter;
    TextAlignment m_alignment = TextAlignment::Center;
    mutable bool m_measured = false;
    mutable glm::vec2 m_size{0.0f};
    std::shared_ptr<Texture> m_texture;
    std::vector<std::uint8_t> m_pixels;  // rasterized into, then traded with the texture's pixels
    Mesh m_quad;
    int m_rasterSize = 0;  // pixel size of the texture's glyphs; 0 = none yet
    bool m_rasterDirty = true;
};

}  // namespace Engine
