/*
 * Places orthographic cameras and converts points between world, view, screen, viewport and device
 * pixels. The conversions share two pieces: the rigid world-to-view matrix, and one
 * pixels-per-unit scale for both axes. Viewport conversions go through the screen ones, and the
 * view rectangle through the viewport ones. The transform and play field are read again on each
 * call, so results follow a move or resize at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderPipeline.h"

namespace Engine {

// The pipeline lists cameras by raw pointer, so a destroyed one must not stay listed; after
// OnDisable this is a repeated Unregister.
Camera::~Camera() { RenderPipeline::Instance().Unregister(*this); }

void Camera::SetOrthographicSize(float size) {
    // A rejected size also leaves a fixed half width in force.
    if (!(size > 0.0f && std::isfinite(size))) return;
    m_size = size;
    // Zero hands control back to m_size; a positive half width would still override it.
    m_halfWidth = 0.0f;
}

void Camera::SetOrthographicHalfWidth(float halfWidth) {
    if (halfWidth > 0.0f && std::isfinite(halfWidth)) m_halfWidth = halfWidth;
}

// With a half width of 5 on a 1000 by 2000 field, the aspect is 0.5 and the half height 10.
float Camera::OrthographicSize() const { return m_halfWidth > 0.0f ? m_halfWidth / Aspect() : m_size; }

PixelRect Camera::PixelViewport() const { return Screen::PlayField(); }
int Camera::PixelWidth() const { return static_cast<int>(Screen::PlayField().width); }
int Camera::PixelHeight() const { return static_cast<int>(Screen::PlayField().height); }
// Clamping both sides to one pixel avoids a division by zero when the field is empty.
float Camera::Aspect() const { return static_cast<float>(std::max(1, PixelWidth())) / static_cast<float>(std::max(1, PixelHeight())); }
float Camera::PixelsPerUnit() const {
    return m_halfWidth > 0.0f ? static_cast<float>(PixelWidth()) / (2.0f * m_halfWidth) : static_cast<float>(PixelHeight()) / (2.0f * m_size);
}

glm::mat4 Camera::WorldToView() const {
    // The placement is a rotation and a translation (scale does not apply to a camera), so its inverse
    // is the transposed rotation and the turned-back translation: no general 4x4 inverse.
    const Transform& t = GetTransform();
    const glm::mat3 back = glm::transpose(glm::mat3_cast(t.Rotation()));
    glm::mat4 toView(back);
    // Inverting p = R v + t gives v = R^T p - R^T t, so the position must be turned before it is
    // negated into the last column.
    toView[3] = glm::vec4(-(back * t.Position()), 1.0f);
    return toView;
}

CameraView Camera::View() const {
    const float halfHeight = OrthographicSize();
    return CameraView{WorldToView(), halfHeight * Aspect(), halfHeight};
}

bool CameraView::Sees(const Bounds2D& worldBounds) const {
    if (!worldBounds.IsValid()) return false;
    // The x-y part of an affine map takes a box of centre c and half size e to a box of centre M c + t and
    // half size |M| e: the same box as around the four mapped corners, with four multiplications.
    const glm::vec2 c = 0.5f * (worldBounds.min + worldBounds.max);
    const glm::vec2 e = 0.5f * (worldBounds.max - worldBounds.min);
    const glm::mat4& m = worldToView;
    const glm::vec2 center(m[0][0] * c.x + m[1][0] * c.y + m[3][0], m[0][1] * c.x + m[1][1] * c.y + m[3][1]);
    // Absolute values keep rotated extents from cancelling: half size (1, 1) at 45 degrees gives
    // about (1.41, 1.41). That box can overlap the view where the turned rectangle itself does
    // not, so Sees errs towards true.
    const glm::vec2 half(std::abs(m[0][0]) * e.x + std::abs(m[1][0]) * e.y, std::abs(m[0][1]) * e.x + std::abs(m[1][1]) * e.y);
    const Bounds2D inView{center - half, center + half};
    return inView.Overlaps(Bounds2D{{-halfWidth, -halfHeight}, {halfWidth, halfHeight}});
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 view = glm::vec3(WorldToView() * glm::vec4(world, 1.0f));
    const float ppu = PixelsPerUnit();
    const PixelRect field = PixelViewport();
    // View space has its origin at the field's centre: view x 2 at 100 pixels per unit, in a field
    // from 100 with width 800, lands at 700.
    return {view.x * ppu + field.x + field.width * 0.5f, view.y * ppu + field.y + field.height * 0.5f, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float ppu = PixelsPerUnit();
    const PixelRect field = PixelViewport();
    const glm::vec3 view((screen.x - field.x - field.width * 0.5f) / ppu, (screen.y - field.y - field.height * 0.5f) / ppu, screen.z);
    return glm::vec3(glm::inverse(WorldToView()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 s = WorldToScreenPoint(world);
    const PixelRect field = PixelViewport();
    return {(s.x - field.x) / std::max(1.0f, field.width), (s.y - field.y) / std::max(1.0f, field.height), s.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const PixelRect field = PixelViewport();
    return ScreenToWorldPoint({field.x + viewport.x * field.width, field.y + viewport.y * field.height, viewport.z});
}

Bounds2D Camera::ViewBounds() const {
    Bounds2D bounds = Bounds2D::Empty();
    // All four corners are needed because a rotated camera's view is not aligned with the world
    // axes.
    for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)})
        bounds.Encapsulate(glm::vec2(ViewportToWorldPoint({corner, 0.0f})));
    return bounds;
}

glm::mat4 Camera::WorldToPixelMatrix() const {
    // Device pixels run from the top left of the whole screen, y down.
    const float ppu = PixelsPerUnit();
    const PixelRect field = PixelViewport();
    glm::mat4 toPixel(1.0f);
    toPixel[0][0] = ppu;
    toPixel[1][1] = -ppu;
    toPixel[3][0] = field.x + field.width * 0.5f;
    // The field's centre is measured down from the top: height 1000, field y 100 and field height
    // 600 give 600.
    toPixel[3][1] = static_cast<float>(Screen::Height()) - field.y - field.height * 0.5f;
    return toPixel * WorldToView();
}

Camera* Camera::Main() {
    const auto& cameras = RenderPipeline::Instance().Cameras();
    return cameras.empty() ? nullptr : cameras.front();
}

// This is the pipeline's own list, so enabling or disabling cameras while iterating over it can
// invalidate the iteration.
const std::vector<Camera*>& Camera::AllCameras() { return RenderPipeline::Instance().Cameras(); }

void Camera::OnEnable() { RenderPipeline::Instance().Register(*this); }
void Camera::OnDisable() { RenderPipeline::Instance().Unregister(*this); }

}  // namespace Engine
