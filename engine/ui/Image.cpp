/*
 * Builds the vertices of a sprite or a plain rectangle and holds the settings that shape them. The
 * setters only store a changed value and mark the graphic dirty; OnPopulateMesh later reads those
 * fields and fills the stream. Textureless art keeps its own triangles, everything else becomes
 * one quad or, through AddTiles, a tiling. A fill comes last, because it cuts triangles that are
 * already in the stream.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/InterfaceRect.h"

namespace Engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // Compares pointers, so editing the contents of the sprite already held is not noticed here. A
    // new sprite may bring another texture as well as another shape, hence everything is marked
    // dirty and not just the vertices.
    if (m_sprite == sprite) return;
    m_sprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type type) {
    if (m_type == type) return;
    m_type = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (m_fillMethod == method) return;
    m_fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(Origin origin) {
    if (m_fillOrigin == origin) return;
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping before the comparison means that 1.5 on a full image equals the stored 1 and causes
    // no rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (m_fillAmount == amount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (m_fillClockwise == clockwise) return;
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}

void Image::SetTileSize(glm::vec2 size) {
    // The negated test also turns NaN into 0. A stored NaN would never equal itself, so the
    // comparison below would mark the vertices dirty on every call.
    for (int i = 0; i < 2; ++i)
        if (!(size[i] > 0.0f)) size[i] = 0.0f;
    if (m_tileSize == size) return;
    m_tileSize = size;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::MainTexture() const { return m_sprite ? m_sprite->GetMesh().texture : nullptr; }

void Image::AddTiles(VertexStream& stream, const RectF& r, glm::vec2 uvMin, glm::vec2 uvMax, const Texture& texture, Color32 c) const {
    // Texels covered by the region: a span of 0.25 on a texture 256 wide is 64, the tile width
    // used when none is set.
    const glm::vec2 regionTexels = (uvMax - uvMin) * glm::vec2(texture.Width(), texture.Height());
    glm::vec2 tile{m_tileSize.x > 0.0f ? m_tileSize.x : regionTexels.x, m_tileSize.y > 0.0f ? m_tileSize.y : regionTexels.y};
    // Keeps the divisions below away from zero when the region has no extent.
    tile = glm::max(tile, glm::vec2(1e-3f));
    // Never more than kMaxTilesPerAxis tiles along an axis: a finer tiling grows its tiles to fit.
    tile = glm::max(tile, glm::vec2(r.width, r.height) / static_cast<float>(kMaxTilesPerAxis));
    const glm::vec2 repeats{r.width / tile.x, r.height / tile.y};
    // Wrapping repeats the complete texture, so a smaller region drawn this way would run into its
    // neighbours in the image.
    const bool wholeTexture = uvMin == glm::vec2(0.0f) && uvMax == glm::vec2(1.0f) && texture.WrapMode() == TextureWrap::Repeat;
    if (wholeTexture) {
        // One quad: the coordinates run past 1 and the texture's wrap repeats it.
        const UIVertex quad[4] = {
            {{r.x, r.y, 0.0f}, c, {0.0f, 0.0f}},
            {{r.x, r.y + r.height, 0.0f}, c, {0.0f, repeats.y}},
            {{r.x + r.width, r.y + r.height, 0.0f}, c, {repeats.x, repeats.y}},
            {{r.x + r.width, r.y, 0.0f}, c, {repeats.x, 0.0f}},
        };
        stream.AddUIVertexQuad(quad);
        return;
    }
    // A region of a texture: one quad per tile, the last ones cut.
    const int columns = static_cast<int>(std::ceil(repeats.x - 1e-4f)), rows = static_cast<int>(std::ceil(repeats.y - 1e-4f));
    // The counts are rounded up after taking off 1e-4: 2.5 repeats give three columns, while
    // 3.00001, a mere rounding error, does not add a fourth as a sliver.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const float x0 = r.x + i * tile.x, y0 = r.y + j * tile.y;
            const float x1 = std::min(x0 + tile.x, r.x + r.width), y1 = std::min(y0 + tile.y, r.y + r.height);
            // Share of the tile that fits. With tiles 40 wide in a rectangle of 100, the third
            // runs from 80 to 100, so part.x is 0.5 and half of the region's width is shown,
            // unsqueezed.
            const glm::vec2 part{(x1 - x0) / tile.x, (y1 - y0) / tile.y};
            const glm::vec2 uvEnd = uvMin + (uvMax - uvMin) * part;
            const UIVertex quad[4] = {
                {{x0, y0, 0.0f}, c, {uvMin.x, uvMin.y}},
                {{x0, y1, 0.0f}, c, {uvMin.x, uvEnd.y}},
                {{x1, y1, 0.0f}, c, {uvEnd.x, uvEnd.y}},
                {{x1, y0, 0.0f}, c, {uvEnd.x, uvMin.y}},
            };
            stream.AddUIVertexQuad(quad);
        }
}

void Image::OnPopulateMesh(VertexStream& stream) {
    const RectF r = GetInterfaceRect().Rect();
    const Color tint = GetColor();
    const bool filled = m_type == Type::Filled;
    const Mesh* mesh = m_sprite ? &m_sprite->GetMesh() : nullptr;
    if (filled) {
        // A fill cuts the art's triangles (at worst into two polygons of five corners each): room for
        // that from the first build on, empty fill or not, so a fill that starts in play (a cooldown)
        // never makes the stream grow.
        const std::size_t triangles = mesh && !mesh->texture && !mesh->IsEmpty() ? mesh->indices.size() / 3 : 2;
        // Per triangle, two polygons of five corners are 10 vertices, and three triangles in each
        // make 18 indices.
        stream.Reserve(triangles * 10, triangles * 18);
        if (m_fillAmount <= 0.0f) return;
    }

    if (mesh && !mesh->texture && !mesh->IsEmpty()) {
        // Procedural art: its bounds are stretched over the rectangle, vertex colours tinted.
        const Bounds2D b = m_sprite->Bounds();
        // Art that is flat along one axis has a zero extent there; the floor prevents a division
        // by zero.
        const glm::vec2 size = glm::max(b.max - b.min, glm::vec2(1e-6f));
        for (const Vertex& v : mesh->vertices) {
            // Position as a fraction of the bounds, reused as the texture coordinate. For bounds 1
            // to 5, x = 2 gives 0.25, which lands at -25 in a rectangle starting at -50 and 100
            // wide.
            const glm::vec2 t = (v.position - b.min) / size;
            stream.AddVert({r.x + t.x * r.width, r.y + t.y * r.height, 0.0f}, Color32::From(v.color * tint), t);
        }
        const int count = static_cast<int>(mesh->vertices.size());
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const int a = mesh->indices[i], bi = mesh->indices[i + 1], c = mesh->indices[i + 2];
            // Indices are passed on unshifted, which is right only while the art's vertices are
            // the first in the stream. A triangle naming a vertex that does not exist is dropped.
            if (a >= 0 && bi >= 0 && c >= 0 && a < count && bi < count && c < count) stream.AddTriangle(a, bi, c);
        }
    } else {
        // A quad; a texture region's coordinates come from the sprite (its v runs down, ours up).
        glm::vec2 uvMin{0.0f}, uvMax{1.0f};
        if (mesh && !mesh->vertices.empty()) {
            // Starts inside out so that the first vertex sets both limits.
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const Vertex& v : mesh->vertices) {
                lo = glm::min(lo, v.uv);
                hi = glm::max(hi, v.uv);
            }
            // Flipping v swaps its ends, so the lower limit comes from the higher value: 0.2 to
            // 0.5 becomes 0.5 to 0.8.
            uvMin = {lo.x, 1.0f - hi.y};
            uvMax = {hi.x, 1.0f - lo.y};
        }
        const Color32 c = Color32::From(tint);
        const Texture* texture = mesh ? mesh->texture.get() : nullptr;
        if (m_type == Type::Tiled && texture && texture->Width() > 0 && texture->Height() > 0) {
            AddTiles(stream, r, uvMin, uvMax, *texture, c);
        } else {
            const UIVertex quad[4] = {
                {{r.x, r.y, 0.0f}, c, {uvMin.x, uvMin.y}},
                {{r.x, r.y + r.height, 0.0f}, c, {uvMin.x, uvMax.y}},
                {{r.x + r.width, r.y + r.height, 0.0f}, c, {uvMax.x, uvMax.y}},
                {{r.x + r.width, r.y, 0.0f}, c, {uvMax.x, uvMin.y}},
            };
            stream.AddUIVertexQuad(quad);
        }
    }
    if (filled) FillClip::Apply(stream, 0, 0, r, m_fillMethod, m_fillOrigin, m_fillAmount, m_fillClockwise);
}

}  // namespace Engine
