#pragma once
// A graphic that shows a sprite (a texture region, or procedural art given as a mesh) stretched over its
// rectangle, or a plain rectangle in its colour when it has no sprite. As a filled image it shows only a
// part, `FillAmount` (0..1), cut horizontally, vertically or radially (a wedge about the centre that
// grows from the fill origin, clockwise or not); the cut is exact, the triangles are clipped. As a tiled
// image a textured sprite repeats across the rectangle from its lower-left corner, one tile per
// TileSize (the sprite's size in texels, one texel per interface unit, unless set); tiles at the right
// and top edges are cut. A sprite that is a whole repeating texture draws as one quad whose coordinates
// run past 1, a region of a texture (or a clamped one) as one quad per tile. Procedural art is not tiled: it is stretched as a simple
// image.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/FillClip.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    /// How the sprite covers the rectangle.
    enum class Type : int { Simple = 0, Tiled = 2, Filled = 3 };
    /// The most tiles a tiled image draws; a finer tiling draws this many along each axis at most.
    static constexpr int kMaxTilesPerAxis = 256;
    /// How a filled image is cut (see FillClip).
    using FillMethod = Engine::FillMethod;
    /// Fill origins: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four (the edge the
    /// wedge starts from).
    using Origin = Engine::FillOrigin;

    /// The sprite, or null for a plain rectangle.
    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    /// Sets the sprite; marks everything dirty when it changes.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    /// The image type.
    Type GetType() const { return m_type; }
    /// Sets the image type.
    void SetType(Type type);
    /// The fill method.
    FillMethod GetFillMethod() const { return m_fillMethod; }
    /// Sets the fill method.
    void SetFillMethod(FillMethod method);
    /// The fill origin.
    Origin FillOrigin() const { return m_fillOrigin; }
    /// Sets the fill origin.
    void SetFillOrigin(Origin origin);
    /// The shown fraction of a filled image.
    float FillAmount() const { return m_fillAmount; }
    /// Sets the shown fraction (clamped to 0..1); marks the geometry dirty when it changes.
    void SetFillAmount(float amount);
    /// Whether a radial fill grows clockwise.
    bool FillClockwise() const { return m_fillClockwise; }
    /// Sets the radial direction.
    void SetFillClockwise(bool clockwise);

    /// The size of one tile of a tiled image in interface units ((0, 0): the sprite's size in texels).
    glm::vec2 TileSize() const { return m_tileSize; }
    /// Sets the tile size (components at or below 0, or not numbers, mean "the sprite's size").
    void SetTileSize(glm::vec2 size);

    /// The sprite's texture, or null.
    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexStream& stream) override;

private:
    void AddTiles(VertexStream& stream, const RectF& r, glm::vec2 uvMin, glm::vec2 uvMax, const Texture& texture, Color32 c) const;

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    Origin m_fillOrigin = Origin::Bottom;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    glm::vec2 m_tileSize{0.0f};
};

}  // namespace Engine
