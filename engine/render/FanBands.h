#pragma once
// A software rasterizer pays for a triangle by its bounding box: SDL's tests every pixel of the box, and
// blends a translucent triangle through a copy of the whole box. A fan (how a rounded panel, its shadow
// or a disc is filled) is made of long thin triangles whose boxes each cover most of the polygon, so a
// panel costs ten or more times its area. One flat colour over a polygon covers the same pixels however
// the polygon is cut into triangles (the rasterizer's fill rule gives every pixel on a shared edge to
// one side), so such a fan is cut again into triangles between the polygon's two sides from the top
// down, whose boxes add up to about the polygon's own.
//
// Fans whose triangles' boxes add up to little more than bands would are left alone: the checks would
// cost more than they save.
//
// The checks use the positions the rasterizer uses (whole pixels, cut towards zero), where a rounded
// outline is no longer quite convex: a fan is cut when its triangles are wedges round the apex that
// cover each pixel once, and its polygon runs down from its top to its bottom on both sides; otherwise
// it is left as it came (then it may cover some pixels twice, and must go on doing so), except for its
// stretches of wedges that turn one way, each cut on its own (one colour blended twice is the same
// whichever triangle comes first). SDL draws some pairs of triangles in a row as one filled rectangle,
// blended by other arithmetic: a fan is left as it came when it or its new triangles hold such a pair,
// or make one with the triangles around them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace Engine {

class FanBands {
public:
    /// The least a cut must save, in bounding-box pixels per triangle, before it is tried: below the
    /// default the checks cost more than they save.
    static constexpr float kSavedPixelsPerTriangle = 256.0f;

    /// A rewriter that cuts fans saving at least `savedPixelsPerTriangle` (0: every fan it can).
    explicit FanBands(float savedPixelsPerTriangle = kSavedPixelsPerTriangle) : m_savedPixelsPerTriangle(savedPixelsPerTriangle) {}

    /// Rewrites the triangles `indices[first..]` (three indices each, into `vertices`): every run of
    /// two or more triangles in one colour that fans out from one vertex (or round an inner point) and
    /// passes the checks above is replaced by triangles over the same polygon, in its place; everything
    /// else stays as it is, in its order. `scale` is the renderer's scale, applied before the positions
    /// are cut to whole pixels.
    void Rewrite(const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, std::size_t first, SDL_FPoint scale = {1.0f, 1.0f});

    /// Fans rewritten since the object was made (tests and diagnostics).
    std::uint64_t Rewritten() const { return m_rewritten; }

private:
    struct Point {
        std::int64_t x, y;
    };
    // A polygon point met by the sweep from the top down, and the side it lies on.
    struct Visit {
        std::size_t point;
        int side;
    };
    // Appends the new triangles of the fan over `m_ring` (vertex indices: the apex first, or the points
    // round `centre` when that is >= 0) to m_out when the checks pass; false otherwise (m_out may then
    // hold part of them: the caller cuts it back).
    bool AppendBands(const std::vector<SDL_Vertex>& vertices, int centre, SDL_FPoint scale);
    // Appends the fan indices[fanBegin, fanEnd) to m_out as it came, but with each stretch of wedges that
    // turn one way cut on its own; true when some stretch was cut.
    bool CutParts(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, std::size_t fanBegin, std::size_t fanEnd,
                  std::size_t end, SDL_FPoint scale);
    // Whether the fan indices[fanBegin, fanEnd) or its bands (m_out from `bandsAt`) hold, or make with
    // their neighbours, a pair of triangles the renderer draws as one rectangle.
    bool ChangesRectangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, std::size_t fanBegin,
                           std::size_t fanEnd, std::size_t end, std::size_t bandsAt) const;

    std::vector<int> m_out;
    std::vector<int> m_ring;
    std::vector<Point> m_points;
    std::vector<std::size_t> m_polygon;  // the ring's points without repeats in a row
    std::vector<Visit> m_order;
    std::vector<Visit> m_stack;
    std::uint64_t m_rewritten = 0;
    float m_savedPixelsPerTriangle;
};

}  // namespace Engine
