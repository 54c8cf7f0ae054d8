#pragma once
// Turns meshes into SDL_RenderGeometry calls for one camera. Consecutive draws with the same texture
// (and the same clip rectangle) are batched; a flat batch is sent as runs of opaque triangles (without
// blending) and translucent ones, in their order, and on a software renderer its one-colour fans are
// cut into cheaper triangles over the same pixels (FanBands.h) and its upright textured quads are handed
// over as copies (CopyQuads.h). Colours: every vertex colour is multiplied by
// the renderer's multiplied colour and gets the added colour's red, green and blue; for textured meshes
// the addition is a second, additive pass with the texture's white silhouette.
//
// Texture coordinates: SDL refuses a whole call when any coordinate lies outside 0..1, so every textured
// triangle is made to fit before it is batched. Rounding noise (within kUvNoise of the range) is clamped;
// a triangle that really leaves the range is split on the CPU at whole texture units and each piece is
// moved back into 0..1, which draws the texture repeated (TextureWrap::Repeat) or with its edge texels
// stretched (TextureWrap::Clamp) exactly as a sampler would. Every call's result is checked; a refused
// call is logged once per cause.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/render/FanBands.h"
#include "engine/render/Mesh.h"

namespace Engine {

class DrawContext {
public:
    /// Distance outside 0..1 up to which a texture coordinate counts as rounding noise and is clamped.
    static constexpr float kUvNoise = 1e-4f;
    /// The most pieces one triangle is split into; a triangle that repeats its texture more often is
    /// drawn with clamped coordinates instead (and logged once).
    static constexpr int kMaxPiecesPerTriangle = 4096;

    /// Starts a camera's drawing with its world-to-pixel matrix (pixels from the top left). With
    /// `bounds`, nothing is drawn outside that rectangle of device pixels (a camera's viewport): every
    /// clip rectangle set later is narrowed to it, and lifting one goes back to it.
    void Begin(SDL_Renderer* renderer, const glm::mat4& worldToPixel, const SDL_Rect* bounds = nullptr);
    /// Draws a mesh placed by `localToWorld`.
    void DrawMesh(const Mesh& mesh, const glm::mat4& localToWorld, const Color& multiply, const Color& add);
    /// Draws triangles placed by `localToWorld`, with an optional texture.
    void DrawTriangles(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, Texture* texture,
                       const glm::mat4& localToWorld, const Color& multiply, const Color& add);
    /// Limits what follows to a rectangle of device pixels (null: no limit but Begin's bounds). What was
    /// batched before is sent first with the previous limit.
    void SetClipRect(const SDL_Rect* rect);
    /// Sends what is batched.
    void Flush();
    /// Sends what is batched and lifts the clip rectangle (the end of a camera's or a canvas's drawing).
    void End();
    /// SDL_RenderGeometry calls since Begin (a batch of opaque and translucent runs takes one per run).
    int DrawCalls() const { return m_drawCalls; }
    /// Flat layers over the whole target drawn as one filled rectangle since Begin.
    int FillCalls() const { return m_fillCalls; }
    /// Fans over convex polygons cut into bands since the context was made (software renderers only).
    std::uint64_t FansCut() const { return m_fanBands.Rewritten(); }
    /// Textured quads handed to a software renderer in the order it copies as a blit (CopyQuads.h),
    /// since the context was made.
    std::uint64_t CopyQuads() const { return m_copyQuads; }
    /// SDL_RenderGeometry calls the device refused since Begin.
    int FailedDrawCalls() const { return m_failedDrawCalls; }
    /// The world-to-pixel matrix of the camera being drawn.
    const glm::mat4& WorldToPixel() const { return m_toPixel; }

    /// Splits the triangle (a, b, c) at whole texture units and appends the pieces, each with texture
    /// coordinates inside 0..1 (repeated or clamped by `wrap`; a clamped piece beyond an edge samples the
    /// centre of the edge texels of a texture `texels` in size), to `vertices` and `indices`. Returns
    /// false (and appends nothing) when it would take more than kMaxPiecesPerTriangle pieces.
    static bool SplitAtTextureUnits(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, TextureWrap wrap, glm::ivec2 texels,
                                    std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

private:
    void Append(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, const glm::mat4& m,
                const Color& multiply, const Color& add, bool addInVertices, bool silhouette, const Texture* texture);
    void ReportFailure(const char* what);
    // Whether the flat triangle whose indices start at `first` needs blending (a vertex not opaque).
    bool TriangleBlends(std::size_t first) const;
    // One SDL_RenderGeometry call for the batched indices [begin, end).
    void SendTriangles(std::size_t begin, std::size_t end, bool blended);
    // Fills the whole target instead when the triangles are one flat colour tiling a rectangle that
    // covers it; false (and nothing drawn) otherwise.
    bool TryFillWholeTarget(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount,
                            const glm::mat4& m, const Color& multiply, const Color& add);

    // Draws a translucent colour over the whole target as a copy of a kept opaque texture; false (and
    // nothing drawn) where that does not apply.
    bool CopyTranslucentLayer(const SDL_Color& colour);

    SDL_Renderer* m_renderer = nullptr;
    glm::mat4 m_toPixel{1.0f};
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    bool m_translucent = false;  // some vertex of the batch is not fully opaque
    bool m_clipped = false;
    SDL_Rect m_clip{};
    bool m_hidden = false;  // the clip rectangle is empty: draws are dropped
    bool m_bounded = false;
    SDL_Rect m_bounds{};
    int m_drawCalls = 0;
    int m_fillCalls = 0;
    int m_failedDrawCalls = 0;
    // A software renderer: fans cut into bands (FanBands.h), quads as copies (CopyQuads.h), layers copied.
    bool m_softwareRenderer = false;
    SDL_FPoint m_scale{1.0f, 1.0f};
    FanBands m_fanBands;
    std::uint64_t m_copyQuads = 0;
};

}  // namespace Engine
