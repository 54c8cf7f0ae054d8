/*
 * Each factory fills the sprite's mesh, from a texture region, a shape or a given mesh, and then
 * stores the mesh's bounds once, so later reads need no recalculation.
 */
#include "engine/render/Sprite.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, glm::ivec4 region, glm::vec2 pivot, float pixelsPerUnit) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    // A region or scale that is not positive, or a null texture, adds no quad, yet the caller
    // still gets a sprite rather than null.
    if (texture && region.z > 0 && region.w > 0 && pixelsPerUnit > 0) {
        const glm::vec2 size = glm::vec2(region.z, region.w) / pixelsPerUnit;
        // Shifts the quad so the pivot lands on the origin: a 200 x 100 region at 100 pixels per
        // unit is 2 x 1 units, and pivot (0, 0) puts its centre at (1, 0.5).
        const glm::vec2 center = (glm::vec2(0.5f) - pivot) * size;
        const glm::vec2 texSize(std::max(1, texture->Width()), std::max(1, texture->Height()));
        const glm::vec2 uvMin = glm::vec2(region.x, region.y) / texSize;
        const glm::vec2 uvMax = glm::vec2(region.x + region.z, region.y + region.w) / texSize;
        sprite->m_mesh.AddQuad(center, size, Color::White(), uvMin, uvMax);
    }
    sprite->m_mesh.texture = std::move(texture);
    sprite->m_bounds = sprite->m_mesh.Bounds();
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromShape(ShapeKind kind, glm::vec2 size, const Color& color, int segments, float roundness) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->m_mesh.AddShape(kind, {0, 0}, size, color, segments, roundness);
    sprite->m_bounds = sprite->m_mesh.Bounds();
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromMesh(Mesh mesh, std::string name) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->m_mesh = std::move(mesh);
    sprite->m_bounds = sprite->m_mesh.Bounds();
    sprite->m_name = std::move(name);
    return sprite;
}

}  // namespace Engine
