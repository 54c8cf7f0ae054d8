#pragma once
// A trail behind a moving object: it drops a point whenever the object has moved `MinVertexDistance`
// since the last one, every point lives `PointLifetime` seconds of scaled time, and the strip through
// them narrows and fades from the head (start width and colour) to the tail (end width and colour).
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {

class TrailRenderer : public Renderer {
public:
    /// Seconds a point lives (default 0.5).
    float PointLifetime() const { return m_lifetime; }
    /// Sets how long a point lives; values <= 0 are ignored.
    void SetPointLifetime(float seconds);
    /// Width at the head, world units.
    float StartWidth() const { return m_startWidth; }
    /// Width at the tail, world units.
    float EndWidth() const { return m_endWidth; }
    /// Sets both widths.
    void SetWidths(float start, float end);
    /// Colour at the head.
    const Color& StartColor() const { return m_startColor; }
    /// Colour at the tail.
    const Color& EndColor() const { return m_endColor; }
    /// Sets both colours.
    void SetColors(const Color& start, const Color& end);
    /// Distance the object moves before a new point is dropped (default 0.1).
    float MinVertexDistance() const { return m_minDistance; }
    /// Sets that distance.
    void SetMinVertexDistance(float distance) { m_minDistance = distance > 0 ? distance : 0.0f; }
    /// True while new points are dropped.
    bool Emitting() const { return m_emitting; }
    /// Starts or stops dropping points (points already dropped live out their time).
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    /// Removes every point.
    void Clear() { m_points.clear(); }
    /// Number of points (the moving head not counted).
    int PositionCount() const { return static_cast<int>(m_points.size()); }

    /// Ages the points and drops a new one when due (the pipeline calls it after LateUpdate).
    void Step(float deltaTime);

    Bounds2D WorldBounds() const override;
    void Draw(DrawContext& context) override;
    void OnEnable() override;
    void OnDisable() override;
    ~TrailRenderer() override;

private:
    struct Point {
        glm::vec2 position;
        float age;
    };
    float m_lifetime = 0.5f;
    float m_startWidth = 0.2f;
    float m_endWidth = 0.0f;
    Color m_startColor = Color::White();
    Color m_endColor = Color(1, 1, 1, 0);
    float m_minDistance = 0.1f;
    bool m_emitting = true;
    std::vector<Point> m_points;  // oldest first
    Mesh m_mesh;                  // rebuilt on each draw, in world space
};

}  // namespace Engine
