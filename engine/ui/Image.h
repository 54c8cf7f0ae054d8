#pragma once
// A graphic that shows a sprite (a texture region, or procedural art given as a mesh) stretched over its
// rectangle, or a plain rectangle in its colour when it has no sprite. As a filled image it shows only a
// part, `FillAmount` (0..1), cut horizontally, vertically or radially (a wedge about the centre that
// grows from the fill origin, clockwise or not); the cut is exact, the triangles are clipped.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/FillClip.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    /// How the sprite covers the rectangle.
    enum class Type : int { Simple = 0, Filled = 3 };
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

    /// The sprite's texture, or null.
    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexStream& stream) override;

private:
    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    Origin m_fillOrigin = Origin::Bottom;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
};

}  // namespace Engine
