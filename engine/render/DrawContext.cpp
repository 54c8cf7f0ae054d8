#include "engine/render/DrawContext.h"

namespace Engine {

void DrawContext::Begin(SDL_Renderer* renderer, const glm::mat4& worldToPixel) {
    m_renderer = renderer;
    m_toPixel = worldToPixel;
    m_vertices.clear();
    m_indices.clear();
    m_batchTexture = nullptr;
    m_translucent = false;
    m_drawCalls = 0;
}

void DrawContext::Flush() {
    if (m_renderer && !m_indices.empty()) {
        // Flat, fully opaque triangles need no blending: the software rasterizer is much faster without.
        SDL_SetRenderDrawBlendMode(m_renderer, m_batchTexture || m_translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                           static_cast<int>(m_indices.size()));
        ++m_drawCalls;
    }
    m_vertices.clear();
    m_indices.clear();
    m_translucent = false;
}

void DrawContext::Append(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, const glm::mat4& m,
                         const Color& multiply, const Color& add, bool addInVertices, bool silhouette) {
    const int base = static_cast<int>(m_vertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = m[0][0] * v.position.x + m[1][0] * v.position.y + m[3][0];
        out.position.y = m[0][1] * v.position.x + m[1][1] * v.position.y + m[3][1];
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        const float alpha = v.color.a * multiply.a;
        if (silhouette) {
            out.color = {Color::ToByte(add.r), Color::ToByte(add.g), Color::ToByte(add.b), Color::ToByte(alpha)};
        } else if (addInVertices) {
            out.color = {Color::ToByte(v.color.r * multiply.r + add.r), Color::ToByte(v.color.g * multiply.g + add.g),
                         Color::ToByte(v.color.b * multiply.b + add.b), Color::ToByte(alpha)};
        } else {
            out.color = {Color::ToByte(v.color.r * multiply.r), Color::ToByte(v.color.g * multiply.g), Color::ToByte(v.color.b * multiply.b),
                         Color::ToByte(alpha)};
        }
        m_translucent = m_translucent || out.color.a != 255;
        m_vertices.push_back(out);
    }
    for (std::size_t i = 0; i < indexCount; ++i) {
        const int index = indices[i];
        if (index >= 0 && static_cast<std::size_t>(index) < vertexCount) m_indices.push_back(base + index);
    }
}

void DrawContext::DrawTriangles(const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount, Texture* texture,
                                const glm::mat4& localToWorld, const Color& multiply, const Color& add) {
    if (!m_renderer || vertexCount == 0 || indexCount == 0) return;
    const glm::mat4 m = m_toPixel * localToWorld;
    SDL_Texture* device = texture ? texture->DeviceTexture() : nullptr;
    if (device != m_batchTexture) {
        Flush();
        m_batchTexture = device;
    }
    const bool adds = add.r > 0.0f || add.g > 0.0f || add.b > 0.0f;
    Append(vertices, vertexCount, indices, indexCount, m, multiply, add, device == nullptr, false);
    if (device && adds) {
        SDL_Texture* silhouette = texture->SilhouetteTexture();
        if (silhouette) {
            Flush();
            m_batchTexture = silhouette;
            Append(vertices, vertexCount, indices, indexCount, m, multiply, add, false, true);
            Flush();
            m_batchTexture = nullptr;
        }
    }
}

void DrawContext::DrawMesh(const Mesh& mesh, const glm::mat4& localToWorld, const Color& multiply, const Color& add) {
    DrawTriangles(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(), mesh.texture.get(), localToWorld,
                  multiply, add);
}

}  // namespace Engine
