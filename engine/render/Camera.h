#pragma once
// An orthographic camera. It is placed by its transform (position, and rotation about z) and looks
// along +z. It draws into the screen's play field (Screen::PlayField: the whole screen unless the
// program narrows it) and sizes its view in one of two ways: a fixed half height (`OrthographicSize`,
// the width follows the field's aspect), or a fixed half width (`OrthographicHalfWidth`, the height
// follows), so that a portrait game shows the same width of the world on every screen and the extra
// height of a tall one. Screen points are in pixels of the whole screen from the bottom left (y up), as
// Screen and the interface use; their z is the distance in front of the camera. Viewport points run
// 0..1 across the play field.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace Engine {

/// What a camera sees at one moment: its world-to-view transform (rigid: the inverse of its placement)
/// and the half size of its view. Worked out once and reused for many tests, so that the view is not
/// recomputed for every renderer.
struct CameraView {
    /// World to view space (camera at the origin, looking along +z).
    glm::mat4 worldToView{1.0f};
    /// Half the view's width in world units.
    float halfWidth = 0.0f;
    /// Half the view's height in world units.
    float halfHeight = 0.0f;

    /// True when a world rectangle overlaps the view (its outline in view space against the view's).
    bool Sees(const Bounds2D& worldBounds) const;
};

class Camera : public Behaviour {
public:
    ~Camera() override;

    /// Half the view height in world units (default 5); with a fixed half width, the height that width
    /// gives on the play field now.
    float OrthographicSize() const;
    /// Fixes half the view height (and lets the width follow); values <= 0 are ignored.
    void SetOrthographicSize(float size);
    /// The fixed half view width in world units, or 0 while the height is fixed.
    float OrthographicHalfWidth() const { return m_halfWidth; }
    /// Fixes half the view width (and lets the height follow the play field's aspect); values <= 0 or
    /// not finite are ignored.
    void SetOrthographicHalfWidth(float halfWidth);
    /// The colour of the screen outside the play field (the bars beside a narrowed field); the first
    /// camera to draw fills them.
    const Color& LetterboxColor() const { return m_letterbox; }
    /// Sets the bars' colour.
    void SetLetterboxColor(const Color& color) { m_letterbox = color; }
    /// The colour the camera clears its view with.
    const Color& BackgroundColor() const { return m_background; }
    /// Sets the clear colour.
    void SetBackgroundColor(const Color& color) { m_background = color; }
    /// Cameras draw by ascending depth; the first one also clears.
    float Depth() const { return m_depth; }
    /// Sets the drawing depth.
    void SetDepth(float depth) { m_depth = depth; }
    /// Bit per scene-object layer: which objects this camera sees (all by default).
    std::uint32_t CullingMask() const { return m_cullingMask; }
    /// Sets the layer mask.
    void SetCullingMask(std::uint32_t mask) { m_cullingMask = mask; }

    /// The view width in pixels (the play field's).
    int PixelWidth() const;
    /// The view height in pixels (the play field's).
    int PixelHeight() const;
    /// Where the view lies on the screen, in pixels from the bottom left: the play field.
    PixelRect PixelViewport() const;
    /// Width over height.
    float Aspect() const;
    /// Pixels per world unit.
    float PixelsPerUnit() const;

    /// A world point in screen pixels (bottom left origin); z is its distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// A screen point (pixels, bottom left origin; z = distance in front of the camera) in the world.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// A world point in viewport space (0..1 across the view, bottom left origin).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// A viewport point (0..1, bottom left origin) in the world.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// The world rectangle around what the camera sees.
    Bounds2D ViewBounds() const;
    /// True when a world rectangle overlaps the camera's view.
    bool Sees(const Bounds2D& worldBounds) const { return View().Sees(worldBounds); }
    /// The camera's view now, for many Sees tests in a row.
    CameraView View() const;
    /// World to device pixels (origin top left, y down), for drawing.
    glm::mat4 WorldToPixelMatrix() const;

    /// The enabled camera of lowest depth (the first enabled among equals), or null.
    static Camera* Main();
    /// Every enabled camera, by ascending depth.
    static const std::vector<Camera*>& AllCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::mat4 WorldToView() const;
    float m_size = 5.0f;
    float m_halfWidth = 0.0f;  // > 0: the width is fixed and m_size is not used
    Color m_letterbox = Color::FromHex(0x101010);
    Color m_background = Color::FromHex(0x1E1E28);
    float m_depth = 0.0f;
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
};

}  // namespace Engine
