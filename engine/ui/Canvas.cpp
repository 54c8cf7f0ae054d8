#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StableSort.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Graphics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

namespace {
struct CanvasRegistry {
    std::vector<Canvas*> roots;  // enabled root canvases
    std::vector<Canvas*> sorted;
    bool systemsAdded = false;
    DrawContext context;
    std::vector<Vertex> vertices;
};
CanvasRegistry& Registry() {
    static CanvasRegistry r;
    return r;
}
void EnsureSystems() {
    CanvasRegistry& r = Registry();
    if (r.systemsAdded) return;
    r.systemsAdded = true;
    Frame::AddSystem(FramePhase::Interface, [] { Canvas::UpdateAll(); }, 0);
    // After the world's cameras (order 0) and before the device presents (order 1000).
    Frame::AddSystem(FramePhase::Render, [] {
        if (Graphics::IsDrawingFrame()) Canvas::DrawAll();
    }, 500);
}

void CollectInto(Transform& transform, std::vector<Graphic*>& out, std::vector<LayoutGroup*>* layouts) {
    SceneObject& object = transform.GetSceneObject();
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
        } else if (layouts) {
            if (auto* layout = dynamic_cast<LayoutGroup*>(component.get()); layout && layout->IsActiveAndEnabled())
                layouts->push_back(layout);
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i) CollectInto(transform.GetChild(i), out, layouts);
}
}  // namespace

void Canvas::SetMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
    Refresh();
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->GetSceneObject().GetComponentInParent<Canvas>();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetSceneObject().GetComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::Refresh() {
    if (!IsRootCanvas()) {
        GetComponent<InterfaceRect>()->Relayout();
        return;
    }
    const float w = static_cast<float>(std::max(Screen::Width(), 1));
    const float h = static_cast<float>(std::max(Screen::Height(), 1));
    const float logW = std::log2(w / kReferenceResolution.x);
    const float logH = std::log2(h / kReferenceResolution.y);
    const float previous = m_scaleFactor;
    m_scaleFactor = std::exp2(logW + (logH - logW) * m_match);
    GetTransform().SetLocalScale({m_scaleFactor, m_scaleFactor, 1.0f});
    GetTransform().SetLocalAngle(0.0f);
    InterfaceRect* rect = GetComponent<InterfaceRect>();
    rect->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {w * 0.5f, h * 0.5f}, {w / m_scaleFactor, h / m_scaleFactor});
    m_layoutDirty = false;
    if (previous != m_scaleFactor) {
        // Pixel-dependent geometry (rasterized text) is rebuilt at the new scale.
        CollectGraphics();
        for (Graphic* graphic : m_graphics) graphic->SetVerticesDirty();
    }
}

void Canvas::CollectGraphics() {
    m_graphics.clear();
    CollectInto(GetTransform(), m_graphics, nullptr);
    m_collectedGeneration = s_graphicsGeneration;
}

const std::vector<Graphic*>& Canvas::Graphics() {
    if (m_layoutDirty || m_collectedGeneration != s_graphicsGeneration) CollectGraphics();
    return m_graphics;
}

void Canvas::UpdateCanvas() {
    static std::vector<LayoutGroup*> layouts;
    layouts.clear();
    m_graphics.clear();
    CollectInto(GetTransform(), m_graphics, &layouts);
    m_collectedGeneration = s_graphicsGeneration;
    // Layout groups run parents first (collection is depth first), each placing its children.
    for (LayoutGroup* layout : layouts) layout->SetLayout();
    if (m_layoutDirty) Refresh();
    for (Graphic* graphic : m_graphics) graphic->Rebuild();
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    CanvasRegistry& r = Registry();
    r.sorted.clear();
    for (Canvas* c : r.roots)
        if (c->IsRootCanvas()) r.sorted.push_back(c);
    // In place and stable (ties keep registration order): std::stable_sort would take a buffer every frame.
    StableSortInPlace(r.sorted.begin(), r.sorted.end(), [](Canvas* a, Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });
    return r.sorted;
}

void Canvas::UpdateAll() {
    // A copy: an update may enable or disable canvases (the buffer keeps its capacity between frames).
    static std::vector<Canvas*> roots;
    roots = RootCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i) roots[i]->UpdateCanvas();
}

void Canvas::DrawAll() {
    CanvasRegistry& r = Registry();
    SDL_Renderer* renderer = Graphics::Renderer();
    if (!renderer) return;
    const float h = static_cast<float>(Graphics::Height());
    glm::mat4 toPixel(1.0f);
    toPixel[1][1] = -1.0f;
    toPixel[3][1] = h;
    r.context.Begin(renderer, toPixel);
    for (Canvas* c : RootCanvases()) c->Draw();
    r.context.Flush();
}

void Canvas::Draw() {
    CanvasRegistry& r = Registry();
    for (Graphic* graphic : Graphics()) {
        if (!graphic->IsActiveAndEnabled()) continue;
        const VertexStream& stream = graphic->Stream();
        if (stream.Indices().empty()) continue;
        const float alpha = InterfaceGroup::CombinedAlpha(graphic->GetSceneObject());
        if (alpha <= 0.0f) continue;
        r.vertices.resize(stream.Vertices().size());
        for (std::size_t i = 0; i < r.vertices.size(); ++i) {
            const UIVertex& v = stream.Vertices()[i];
            r.vertices[i] = {{v.position.x, v.position.y}, {v.uv0.x, 1.0f - v.uv0.y}, v.color.ToColor()};
        }
        const std::shared_ptr<Texture> texture = graphic->MainTexture();
        r.context.DrawTriangles(r.vertices.data(), r.vertices.size(), stream.Indices().data(), stream.Indices().size(), texture.get(),
                                graphic->GetTransform().LocalToWorld(), Color(1.0f, 1.0f, 1.0f, alpha), Color::Clear());
    }
}

void Canvas::Awake() {
    if (!GetComponent<InterfaceRect>()) GetSceneObject().AddComponent<InterfaceRect>();
    Refresh();
}

void Canvas::OnEnable() {
    EnsureSystems();
    EventSystem::Install();
    Registry().roots.push_back(this);
    Screen::Changed().Add(MakeDelegate(this, &Canvas::Refresh));
    Refresh();
    m_layoutDirty = true;
}

void Canvas::OnDisable() {
    std::erase(Registry().roots, this);
    Screen::Changed().Remove(MakeDelegate(this, &Canvas::Refresh));
}

}  // namespace Engine
