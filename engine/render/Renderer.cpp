/*
 * Holds the state shared by world renderers: sorting keys, override colours, the visibility flag
 * and cached world bounds. Enabling puts a renderer on the pipeline's list and disabling or
 * destruction takes it off; between those, the pipeline tests its bounds for visibility. Sorting
 * groups only carry sorting keys and keep the pipeline's count of them.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayer.h"

namespace Engine {

Renderer::Renderer() : m_layerId(SortingLayer::DefaultId()), m_sequence(RenderPipeline::NextSequence()) {}

// Covers destruction without a prior OnDisable, which would leave a dangling pointer in the
// pipeline's list.
Renderer::~Renderer() { RenderPipeline::Instance().Unregister(*this); }

void Renderer::SetSortingLayerID(int id) { m_layerId = id; }

void Renderer::RenewSequence() { m_sequence = RenderPipeline::NextSequence(); }

const std::string& Renderer::SortingLayerName() const { return SortingLayer::IDToName(m_layerId); }

void Renderer::SetSortingLayerName(std::string_view name) { m_layerId = SortingLayer::NameToID(name); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block = block;
    m_multiply = m_block.GetColor(Shader::ColorId(), Color::White());
    m_add = m_block.GetColor(Shader::AddColorId(), Color::Clear());
}

// Only the read that starts the watching catches up; later reads return the stored flag.
bool Renderer::IsVisible() const {
    if (!m_visibilityRead) {
        m_visibilityRead = true;
        RenderPipeline::Instance().CatchUp(const_cast<Renderer&>(*this));
    }
    return m_visible;
}

void Renderer::OnEnable() { RenderPipeline::Instance().Register(*this); }

void Renderer::OnDisable() {
    RenderPipeline::Instance().Unregister(*this);
    // Clearing the flag before raising the event keeps a repeated OnDisable silent.
    if (m_visible) {
        m_visible = false;
        BecameInvisible.Invoke();
    }
}

Bounds2D Renderer::TransformBounds(const Bounds2D& local) const {
    if (!local.IsValid()) return Bounds2D::Empty();
    const Transform& transform = GetTransform();
    const std::uint64_t revision = transform.WorldRevision();
    if (revision == m_boundsRevision && local.min == m_boundsLocal.min && local.max == m_boundsLocal.max) return m_boundsWorld;
    const glm::mat4& m = transform.LocalToWorld();
    Bounds2D out = Bounds2D::Empty();
    // Rotation needs all four corners: a square from (-1,-1) to (1,1) turned 45 degrees spans
    // about ±1.41, while min and max alone would give zero width.
    for (const glm::vec2 corner : {local.min, glm::vec2(local.max.x, local.min.y), local.max, glm::vec2(local.min.x, local.max.y)})
        out.Encapsulate(glm::vec2(m * glm::vec4(corner, 0.0f, 1.0f)));
    m_boundsRevision = revision;
    m_boundsLocal = local;
    m_boundsWorld = out;
    return out;
}

// Counted from construction to destruction, so a disabled group still counts.
SortingGroup::SortingGroup() : m_layerId(SortingLayer::DefaultId()), m_sequence(RenderPipeline::NextSequence()) {
    RenderPipeline::Instance().AddSortingGroup();
}

SortingGroup::~SortingGroup() { RenderPipeline::Instance().RemoveSortingGroup(); }

void SortingGroup::SetSortingLayerName(std::string_view name) { m_layerId = SortingLayer::NameToID(name); }

}  // namespace Engine

