#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/InterfaceRect.h"

namespace Engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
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

std::shared_ptr<Texture> Image::MainTexture() const { return m_sprite ? m_sprite->GetMesh().texture : nullptr; }

void Image::OnPopulateMesh(VertexStream& stream) {
    const RectF r = GetInterfaceRect().Rect();
    const Color tint = GetColor();
    const bool filled = m_type == Type::Filled;
    if (filled && m_fillAmount <= 0.0f) return;

    const Mesh* mesh = m_sprite ? &m_sprite->GetMesh() : nullptr;
    if (mesh && !mesh->texture && !mesh->IsEmpty()) {
        // Procedural art: its bounds are stretched over the rectangle, vertex colours tinted.
        const Bounds2D b = m_sprite->Bounds();
        const glm::vec2 size = glm::max(b.max - b.min, glm::vec2(1e-6f));
        for (const Vertex& v : mesh->vertices) {
            const glm::vec2 t = (v.position - b.min) / size;
            stream.AddVert({r.x + t.x * r.width, r.y + t.y * r.height, 0.0f}, Color32::From(v.color * tint), t);
        }
        const int count = static_cast<int>(mesh->vertices.size());
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const int a = mesh->indices[i], bi = mesh->indices[i + 1], c = mesh->indices[i + 2];
            if (a >= 0 && bi >= 0 && c >= 0 && a < count && bi < count && c < count) stream.AddTriangle(a, bi, c);
        }
    } else {
        // A quad; a texture region's coordinates come from the sprite (its v runs down, ours up).
        glm::vec2 uvMin{0.0f}, uvMax{1.0f};
        if (mesh && !mesh->vertices.empty()) {
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const Vertex& v : mesh->vertices) {
                lo = glm::min(lo, v.uv);
                hi = glm::max(hi, v.uv);
            }
            uvMin = {lo.x, 1.0f - hi.y};
            uvMax = {hi.x, 1.0f - lo.y};
        }
        const Color32 c = Color32::From(tint);
        const UIVertex quad[4] = {
            {{r.x, r.y, 0.0f}, c, {uvMin.x, uvMin.y}},
            {{r.x, r.y + r.height, 0.0f}, c, {uvMin.x, uvMax.y}},
            {{r.x + r.width, r.y + r.height, 0.0f}, c, {uvMax.x, uvMax.y}},
            {{r.x + r.width, r.y, 0.0f}, c, {uvMax.x, uvMin.y}},
        };
        stream.AddUIVertexQuad(quad);
    }
    if (filled) FillClip::Apply(stream, 0, 0, r, m_fillMethod, m_fillOrigin, m_fillAmount, m_fillClockwise);
}

}  // namespace Engine
