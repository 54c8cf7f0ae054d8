/*
 * Turns the frame's touches into calls on interface components. A press raycasts, looks up the
 * down, click, drag and up handlers from the topmost hit, and stores them in a record keyed by
 * pointer id. Moves and releases work from that record and do nothing when the id has none, so a
 * press has to come first. The records and a reused hit list live in one static state shared by
 * all the methods.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceGroup.h"

namespace Engine {

namespace {
struct Press {
    int pointerId = 0;
    PointerEventData data;
    Ref<Component> down;   // the component that took the press (down handler), may be empty
    Ref<Component> click;  // the click handler found at the press
    Ref<Component> drag;   // the drag handler found at the press
    Ref<Component> up;     // the up handler found at the press
};
struct State {
    std::vector<Press> presses;
    // Scratch list that each raycast into it overwrites, so callers take the target out before
    // they run any handler.
    std::vector<RaycastResult> hits;
    bool installed = false;
};
State& S() {
    static State s;
    return s;
}

// Handler interfaces are not derived from Component, so this casts across to the component that
// implements them. A null handler gives a null component.
template <typename T>
Ref<Component> RefOf(T* handler) {
    return Ref<Component>(dynamic_cast<Component*>(handler));
}

template <typename T>
T* As(const Ref<Component>& ref) {
    Component* c = ref.Get();
    // Checked again at every use: a component disabled since the press gets no further events from
    // it.
    return c && c->IsActiveAndEnabled() ? dynamic_cast<T*>(c) : nullptr;
}
}  // namespace

void EventSystem::RaycastAll(glm::vec2 point, std::vector<RaycastResult>& results) {
    results.clear();
    const std::vector<Canvas*>& canvases = Canvas::RootCanvases();
    int base = 0;
    // World-space canvases are drawn with the world, under every overlay: they come first, hit through
    // the main camera at the world point under the pointer.
    for (int pass = 0; pass < 2; ++pass) {
        const bool world = pass == 0;
        glm::vec2 at = point;
        if (world) {
            const Camera* camera = Camera::Main();
            // Without a main camera no world-space canvas is tested, while the overlay pass still
            // runs.
            if (!camera) continue;
            at = glm::vec2(camera->ScreenToWorldPoint({point, 0.0f}));
        }
        for (Canvas* canvas : canvases) {
            if ((canvas->GetRenderMode() == Canvas::RenderMode::WorldSpace) != world) continue;
            const std::vector<Graphic*>& graphics = canvas->Graphics();
            for (std::size_t i = 0; i < graphics.size(); ++i) {
                Graphic* g = graphics[i];
                if (!g->IsActiveAndEnabled() || !g->Raycast(at)) continue;
                if (!InterfaceGroup::AllowsRaycasts(g->GetSceneObject())) continue;
                results.push_back({g, &g->GetSceneObject(), base + static_cast<int>(i)});
            }
            // Advances by the whole canvas, hit or not, which keeps depths unique and later
            // canvases on top. After a canvas of 3 graphics (depths 0 to 2), the next one starts
            // at 3.
            base += static_cast<int>(graphics.size());
        }
    }
    std::sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 point) {
    std::vector<RaycastResult> results;
    RaycastAll(point, results);
    return results;
}

bool EventSystem::IsPointerOverElement(glm::vec2 point) {
    RaycastAll(point, S().hits);
    return !S().hits.empty();
}

void EventSystem::PointerDown(glm::vec2 position, int pointerId) {
    State& s = S();
    // One record per pointer: a repeated press replaces the earlier one without calling its up
    // handler.
    std::erase_if(s.presses, [&](const Press& p) { return p.pointerId == pointerId; });
    Press press;
    press.pointerId = pointerId;
    press.data.pointerId = pointerId;
    press.data.position = position;
    press.data.pressPosition = position;
    RaycastAll(position, s.hits);
    SceneObject* target = s.hits.empty() ? nullptr : s.hits.front().gameObject;
    IPointerDownHandler* down = FindHandler<IPointerDownHandler>(target);
    press.down = RefOf(down);
    press.click = RefOf(FindHandler<IPointerClickHandler>(target));
    press.drag = RefOf(FindHandler<IDragHandler>(target));
    press.up = RefOf(FindHandler<IPointerUpHandler>(target));
    // Stored before the handler runs, so a handler that calls PointerUp or Reset finds the record.
    // The handler is given the local copy's data, which such calls leave intact.
    s.presses.push_back(press);
    if (down) down->OnPointerDown(press.data);
}

void EventSystem::PointerMove(glm::vec2 position, int pointerId) {
    for (Press& p : S().presses) {
        if (p.pointerId != pointerId) continue;
        // Must come before the position is overwritten: from (10, 10) to (14, 9) the delta is (4,
        // -1).
        p.data.delta = position - p.data.position;
        p.data.position = position;
        // Copied because the drag handler may add or remove presses and so invalidate p; for the
        // same reason the loop returns straight after the call.
        const PointerEventData data = p.data;
        if (IDragHandler* drag = As<IDragHandler>(p.drag)) drag->OnDrag(data);
        return;
    }
}

void EventSystem::PointerUp(glm::vec2 position, int pointerId, bool cancelled) {
    State& s = S();
    auto it = std::find_if(s.presses.begin(), s.presses.end(), [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == s.presses.end()) return;
    // Copied out and erased before any callback, so the handlers see this pointer as already
    // released and may start new presses.
    Press press = *it;
    s.presses.erase(it);
    press.data.delta = position - press.data.position;
    press.data.position = position;
    // Sent for cancelled releases too, and ahead of the click raycast, so what the handler enables
    // or disables counts in that raycast.
    if (IPointerUpHandler* up = As<IPointerUpHandler>(press.up)) up->OnPointerUp(press.data);
    if (cancelled) return;
    RaycastAll(position, s.hits);
    SceneObject* target = s.hits.empty() ? nullptr : s.hits.front().gameObject;
    IPointerClickHandler* clickHere = FindHandler<IPointerClickHandler>(target);
    IPointerClickHandler* clickPressed = As<IPointerClickHandler>(press.click);
    // Handlers are compared, not the graphics hit: pressing one child of a button and releasing
    // over another still clicks when both lead up to the same handler.
    if (clickHere && clickHere == clickPressed) clickHere->OnPointerClick(press.data);
}

void EventSystem::ProcessInput() {
    for (const Touch& touch : Input::Touches()) {
        switch (touch.phase) {
            case TouchPhase::Began: PointerDown(touch.position, touch.fingerId); break;
            case TouchPhase::Moved: PointerMove(touch.position, touch.fingerId); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: PointerUp(touch.position, touch.fingerId, false); break;
            case TouchPhase::Canceled: PointerUp(touch.position, touch.fingerId, true); break;
        }
    }
}

void EventSystem::Install() {
    State& s = S();
    if (s.installed) return;
    // Keeps the per-frame system from being added twice, which would process each touch twice.
    s.installed = true;
    Input::Install();
    // After the input system applied this frame's events (order 0).
    Frame::AddSystem(FramePhase::PlatformEvents, [] { ProcessInput(); }, 100);
}

// Sends no up events, and leaves the installed flag set because the frame system stays registered.
void EventSystem::Reset() { S().presses.clear(); }

}  // namespace Engine
