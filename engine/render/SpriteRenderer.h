#pragma once
// Draws a sprite at its object's transform, tinted by a colour and optionally mirrored.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    /// A renderer showing `sprite`.
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : m_sprite(std::move(sprite)) {}

    /// The sprite shown (may be null: nothing is drawn).
    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    /// Shows another sprite.
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    /// The tint, multiplied with the sprite's colours.
    const Color& GetColor() const { return m_color; }
    /// Sets the tint.
    void SetColor(const Color& color) { m_color = color; }
    /// Mirrored horizontally.
    bool FlipX() const { return m_flipX; }
    /// Mirrors horizontally.
    void SetFlipX(bool flip) { m_flipX = flip; }
    /// Mirrored vertically.
    bool FlipY() const { return m_flipY; }
    /// Mirrors vertically.
    void SetFlipY(bool flip) { m_flipY = flip; }

    Bounds2D WorldBounds() const override;
    void Draw(DrawContext& context) override;

private:
    glm::mat4 Placement() const;
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace Engine
