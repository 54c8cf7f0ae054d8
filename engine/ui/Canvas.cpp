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
#include "engine/ui/RectMask.h"
#include "engine/ui/WorldCanvasRenderer.h"

namespace Engine {

namespace {
struct CanvasRegistry {
    std::vector<Canvas*> roots;  // enabled canvases, roots or not, in the order they were enabled
    std::vector<Canvas*> sorted;
    std::vector<Canvas*> updating;  // UpdateAll's copy of `sorted`
    // What `sorted` was found at: the canvas generation, the hierarchy revision, and whether a sorting
    // order changed since.
    std::uint64_t sortedGeneration = 0;
    std::uint64_t sortedHierarchy = ~std::uint64_t{0};
    bool orderChanged = true;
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
}  // namespace

Canvas::~Canvas() = default;

void Canvas::SetRenderMode(RenderMode mode) {
    if (m_renderMode == mode) return;
    m_renderMode = mode;
    if (mode == RenderMode::WorldSpace) {
        // The screen's placement makes no sense in the scene: a world-space canvas starts as a
        // 100 x 100 rectangle centred on its transform, one interface unit per world unit.
        GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        GetTransform().SetLocalPosition({0.0f, 0.0f, GetTransform().LocalPosition().z});
        if (InterfaceRect* rect = GetComponent<InterfaceRect>()) rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    }
    UpdateRenderer();
    Refresh();
}

void Canvas::UpdateRenderer() {
    WorldCanvasRenderer* renderer = GetComponent<WorldCanvasRenderer>();
    if (m_renderMode == RenderMode::WorldSpace) {
        if (!renderer) renderer = GetSceneObject().AddComponent<WorldCanvasRenderer>();
        renderer->m_canvas = Ref<Canvas>(this);
        renderer->SetSortingLayerName(m_sortingLayerName);
        renderer->SetSortingOrder(m_sortingOrder);
        renderer->SetEnabled(IsEnabled());
    } else if (renderer) {
        renderer->SetEnabled(false);
    }
}

void Canvas::SetScreenMatchMode(ScreenMatchMode mode) {
    m_screenMatchMode = mode;
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
    m_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Refresh();
}

void Canvas::SetWorldScaleFactor(float pixelsPerUnit) {
    m_worldScaleFactor = std::max(pixelsPerUnit, 0.01f);
    if (m_renderMode == RenderMode::WorldSpace) Refresh();
}

void Canvas::SetSortingOrder(int order) {
    if (m_sortingOrder != order) Registry().orderChanged = true;
    m_sortingOrder = order;
    if (WorldCanvasRenderer* renderer = GetComponent<WorldCanvasRenderer>()) renderer->SetSortingOrder(order);
}

void Canvas::SetSortingLayerName(std::string_view name) {
    m_sortingLayerName = std::string(name);
    if (WorldCanvasRenderer* renderer = GetComponent<WorldCanvasRenderer>()) renderer->SetSortingLayerName(name);
}

bool Canvas::IsRootCanvas() const {
    // Whether a canvas lies above changes only when an ancestor is re-parented or a canvas comes or goes.
    const std::uint64_t ancestry = GetTransform().AncestryRevision();
    if (m_rootGeneration == s_graphicsGeneration && m_rootAncestry == ancestry) return m_isRoot;
    const Transform* parent = GetTransform().Parent();
    m_isRoot = !parent || !parent->GetSceneObject().GetComponentInParent<Canvas>();
    m_rootGeneration = s_graphicsGeneration;
    m_rootAncestry = ancestry;
    return m_isRoot;
}

void Canvas::NotifyTreeChanged(const Component& element) {
    if (Canvas* canvas = element.GetComponentInParent<Canvas>()) canvas->RootCanvas().MarkTreeChanged();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetSceneObject().GetComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::Refresh() {
    InterfaceRect* rect = GetComponent<InterfaceRect>();
    if (!rect) return;
    if (!IsRootCanvas()) {
        rect->Relayout();
        return;
    }
    const float previous = m_scaleFactor;
    if (m_renderMode == RenderMode::WorldSpace) {
        // Placed by its owner: only the tree below is laid out.
        m_scaleFactor = m_worldScaleFactor;
        rect->Relayout();
    } else {
        // An overlay covers the play field (the whole screen unless the program narrowed it).
        const PixelRect& field = Screen::PlayField();
        const float w = std::max(field.width, 1.0f);
        const float h = std::max(field.height, 1.0f);
        const float logW = std::log2(w / kReferenceResolution.x);
        const float logH = std::log2(h / kReferenceResolution.y);
        const float match = m_screenMatchMode == ScreenMatchMode::MatchWidthOrHeight ? m_match : (w > h ? 1.0f : 0.0f);
        m_scaleFactor = std::exp2(logW + (logH - logW) * match);
        GetTransform().SetLocalScale({m_scaleFactor, m_scaleFactor, 1.0f});
        GetTransform().SetLocalAngle(0.0f);
        rect->Set({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {field.x + w * 0.5f, field.y + h * 0.5f}, {w / m_scaleFactor, h / m_scaleFactor});
    }
    m_layoutDirty = false;
    if (previous != m_scaleFactor) {
        // Pixel-dependent geometry (rasterized text) is rebuilt at the new scale.
        EnsureCollected();
        for (Graphic* graphic : m_graphics) graphic->SetVerticesDirty();
    }
}

void Canvas::Collect(Transform& transform, int group, RectMask* mask) {
    SceneObject& object = transform.GetSceneObject();
    if (!object.ActiveInHierarchy()) return;
    // Groups and masks of this object apply to its own graphics as well as to those below.
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<InterfaceGroup*>(component.get())) {
            m_groups.push_back({g, &object, group});
            group = static_cast<int>(m_groups.size()) - 1;
        } else if (auto* m = dynamic_cast<RectMask*>(component.get())) {
            m->m_parent = mask;
            mask = m;
        }
    }
    for (const auto& component : object.Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            if (!graphic->IsActiveAndEnabled()) continue;
            graphic->m_clipMask = mask;
            m_graphics.push_back(graphic);
            m_graphicGroups.push_back(group);
            m_graphicMasks.push_back(mask);
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(component.get()); layout && layout->IsActiveAndEnabled()) {
            m_layouts.push_back(layout);
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i) Collect(transform.GetChild(i), group, mask);
}

void Canvas::CollectGraphics() {
    m_graphics.clear();
    m_graphicGroups.clear();
    m_graphicMasks.clear();
    m_groups.clear();
    m_layouts.clear();
    Collect(GetTransform(), -1, nullptr);
    m_treeChanged = false;
    m_collectedGeneration = s_graphicsGeneration;
    m_collectedDescendants = GetTransform().DescendantsRevision();
    ++m_collectCount;
}

void Canvas::EnsureCollected() {
    if (m_treeChanged || m_collectedGeneration != s_graphicsGeneration || m_collectedDescendants != GetTransform().DescendantsRevision())
        CollectGraphics();
}

const std::vector<Graphic*>& Canvas::Graphics() {
    EnsureCollected();
    return m_graphics;
}

void Canvas::UpdateCanvas() {
    EnsureCollected();
    // Layout groups run parents first (collection is depth first), each placing its children.
    for (std::size_t i = 0; i < m_layouts.size(); ++i) m_layouts[i]->SetLayout();
    if (m_layoutDirty) Refresh();
    // A rebuild may enable or disable graphics (the list is walked again next time, not now).
    if (s_buildGeometryOnlyWhenDrawn) {
        for (std::size_t i = 0; i < m_graphics.size(); ++i) m_graphics[i]->RebuildMaterialAndDeferGeometry();
    } else {
        for (std::size_t i = 0; i < m_graphics.size(); ++i) m_graphics[i]->Rebuild();
    }
}

float Canvas::GroupAlpha(std::size_t index) const {
    if (index >= m_graphicGroups.size()) return 1.0f;
    float alpha = 1.0f;
    const void* stopAfter = nullptr;  // the object whose group ignores the groups above
    for (int e = m_graphicGroups[index]; e >= 0; e = m_groups[static_cast<std::size_t>(e)].parent) {
        const GroupEntry& entry = m_groups[static_cast<std::size_t>(e)];
        if (stopAfter && entry.object != stopAfter) break;
        alpha *= entry.group->Alpha();
        if (entry.group->IgnoreParentGroups()) stopAfter = entry.object;
    }
    return alpha;
}

bool Canvas::MaskPixelRect(const RectMask& innermost, const glm::mat4& worldToPixel, int (&rect)[4]) {
    float x0 = -1e30f, y0 = -1e30f, x1 = 1e30f, y1 = 1e30f;
    glm::vec3 corners[4];
    for (const RectMask* mask = &innermost; mask; mask = mask->ParentMask()) {
        if (!mask->IsActiveAndEnabled()) continue;
        mask->GetInterfaceRect().GetWorldCorners(corners);
        float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
        for (const glm::vec3& c : corners) {
            const glm::vec4 p = worldToPixel * glm::vec4(c, 1.0f);
            lx = std::min(lx, p.x);
            hx = std::max(hx, p.x);
            ly = std::min(ly, p.y);
            hy = std::max(hy, p.y);
        }
        x0 = std::max(x0, lx);
        y0 = std::max(y0, ly);
        x1 = std::min(x1, hx);
        y1 = std::min(y1, hy);
    }
    // Pixel centres inside the rectangle are kept.
    const long left = std::lround(x0), top = std::lround(y0), right = std::lround(x1), bottom = std::lround(y1);
    rect[0] = static_cast<int>(left);
    rect[1] = static_cast<int>(top);
    rect[2] = static_cast<int>(right - left);
    rect[3] = static_cast<int>(bottom - top);
    return rect[2] > 0 && rect[3] > 0;
}

void Canvas::DrawGraphics(DrawContext& context) {
    CanvasRegistry& r = Registry();
    // The geometry the interface phase left is built for the whole list before it is walked to draw:
    // a rebuild that enables or disables graphics then takes effect in the next walk, as it would have
    // from the interface phase, and never changes the list below while it is drawn.
    EnsureCollected();
    for (std::size_t i = 0; i < m_graphics.size(); ++i) m_graphics[i]->BuildDeferredGeometry();
    const std::vector<Graphic*>& graphics = Graphics();
    const RectMask* lastMask = nullptr;
    bool visible = true;
    SDL_Rect clip{};
    for (std::size_t g = 0; g < graphics.size(); ++g) {
        Graphic* graphic = graphics[g];
        if (!graphic->IsActiveAndEnabled()) continue;
        const VertexStream& stream = graphic->Stream();
        if (stream.Indices().empty()) continue;
        const float alpha = GroupAlpha(g);
        if (alpha <= 0.0f) continue;
        const RectMask* mask = m_graphicMasks[g];
        if (mask != lastMask) {
            // Graphics come depth first, so neighbours mostly share their mask: computed once per run.
            lastMask = mask;
            if (mask) {
                int rect[4];
                visible = MaskPixelRect(*mask, context.WorldToPixel(), rect);
                clip = {rect[0], rect[1], rect[2], rect[3]};
                if (visible) context.SetClipRect(&clip);
            } else {
                visible = true;
                context.SetClipRect(nullptr);
            }
        }
        if (!visible) continue;
        r.vertices.resize(stream.Vertices().size());
        for (std::size_t i = 0; i < r.vertices.size(); ++i) {
            const UIVertex& v = stream.Vertices()[i];
            r.vertices[i] = {{v.position.x, v.position.y}, {v.uv0.x, 1.0f - v.uv0.y}, v.color.ToColor()};
        }
        const std::shared_ptr<Texture> texture = graphic->MainTexture();
        context.DrawTriangles(r.vertices.data(), r.vertices.size(), stream.Indices().data(), stream.Indices().size(), texture.get(),
                              graphic->GetTransform().LocalToWorld(), Color(1.0f, 1.0f, 1.0f, alpha), Color::Clear());
    }
    context.SetClipRect(nullptr);
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    CanvasRegistry& r = Registry();
    if (!r.orderChanged && r.sortedGeneration == s_graphicsGeneration && r.sortedHierarchy == Transform::HierarchyRevision()) return r.sorted;
    r.sorted.clear();
    for (Canvas* c : r.roots)
        if (c->IsRootCanvas()) r.sorted.push_back(c);
    // In place and stable (ties keep registration order): std::stable_sort would take a buffer.
    StableSortInPlace(r.sorted.begin(), r.sorted.end(), [](Canvas* a, Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });
    r.orderChanged = false;
    r.sortedGeneration = s_graphicsGeneration;
    r.sortedHierarchy = Transform::HierarchyRevision();
    return r.sorted;
}

void Canvas::UpdateAll() {
    // A copy: an update may enable or disable canvases (the buffer keeps its capacity between frames,
    // and is reserved as the canvas list grows, so a frame that only re-sorts allocates nothing).
    CanvasRegistry& r = Registry();
    r.updating = RootCanvases();
    for (std::size_t i = 0; i < r.updating.size(); ++i) r.updating[i]->UpdateCanvas();
}

void Canvas::DrawAll() {
    CanvasRegistry& r = Registry();
    SDL_Renderer* renderer = Graphics::Renderer();
    if (!renderer) return;
    const float h = static_cast<float>(Graphics::Height());
    glm::mat4 toPixel(1.0f);
    toPixel[1][1] = -1.0f;
    toPixel[3][1] = h;
    // Overlays draw inside the play field, as their rectangles lie there.
    const PixelRect& field = Screen::PlayField();
    const SDL_Rect bounds{static_cast<int>(field.x), static_cast<int>(h - field.y - field.height), static_cast<int>(field.width),
                          static_cast<int>(field.height)};
    const bool wholeScreen = field.x <= 0.0f && field.y <= 0.0f && field.width >= static_cast<float>(Graphics::Width()) && field.height >= h;
    r.context.Begin(renderer, toPixel, wholeScreen ? nullptr : &bounds);
    for (Canvas* c : RootCanvases())
        if (c->m_renderMode == RenderMode::ScreenSpaceOverlay) c->DrawGraphics(r.context);
    r.context.End();
}

void Canvas::Awake() {
    if (!GetComponent<InterfaceRect>()) GetSceneObject().AddComponent<InterfaceRect>();
    Refresh();
}

void Canvas::OnDestroy() { NotifyGraphicsChanged(); }

void Canvas::OnEnable() {
    EnsureSystems();
    EventSystem::Install();
    CanvasRegistry& r = Registry();
    r.roots.push_back(this);
    // The sorted list and the update's copy never hold more than every enabled canvas: room for that is
    // made here, when a canvas comes, not when a re-parent anywhere has the list sorted again.
    if (r.sorted.capacity() < r.roots.capacity()) r.sorted.reserve(r.roots.capacity());
    if (r.updating.capacity() < r.roots.capacity()) r.updating.reserve(r.roots.capacity());
    Screen::Changed().Add(MakeDelegate(this, &Canvas::Refresh));
    NotifyGraphicsChanged();  // a canvas coming or going changes which canvas owns which graphics
    UpdateRenderer();
    Refresh();
    m_layoutDirty = true;
}

void Canvas::OnDisable() {
    std::erase(Registry().roots, this);
    Screen::Changed().Remove(MakeDelegate(this, &Canvas::Refresh));
    NotifyGraphicsChanged();
    if (WorldCanvasRenderer* renderer = GetComponent<WorldCanvasRenderer>()) renderer->SetEnabled(false);
}

}  // namespace Engine
