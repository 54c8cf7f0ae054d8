#pragma once
// Turns meshes into SDL_RenderGeometry calls for one camera. Consecutive draws with the same texture
// are batched into one call. Colours: every vertex colour is multiplied by the renderer's multiplied
// colour and gets the added colour's red, green and blue; for textured meshes the addition is a second,
// additive pass with the texture's white silhouette.
#include <cstddef>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace Engine {

class DrawContext {
public:
    /// Starts a camera's drawing with its world-to-pixel matrix (pixels from the top left).
    void Begin(SDL_Renderer* renderer, const glm::mat4& worldToPixel);
    /// Draws a mesh placed by `localToWorld`.
    void DrawMesh(const Mesh& mesh, const glm::mat4& localToWorld, const Color& multiply, const Color& add);
    /// Draws triangles placed by `localToWorld`, with an optional texture.
    void DrawTriangles(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, Texture* texture,
                       const glm::mat4& localToWorld, const Color& multiply, const Color& add);
    /// Sends what is batched.
    void Flush();
    /// SDL_RenderGeometry calls since Begin.
    int DrawCalls() const { return m_drawCalls; }
    /// The world-to-pixel matrix of the camera being drawn.
    const glm::mat4& WorldToPixel() const { return m_toPixel; }

private:
    void Append(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, const glm::mat4& m,
                const Color& multiply, const Color& add, bool addInVertices, bool silhouette);

    SDL_Renderer* m_renderer = nullptr;
    glm::mat4 m_toPixel{1.0f};
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    bool m_translucent = false;  // some vertex of the batch is not fully opaque
    int m_drawCalls = 0;
};

}  // namespace Engine
