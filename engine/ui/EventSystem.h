#pragma once
// Pointer events for the interface. A pointer press casts a ray at its screen position against every
// graphic of every root canvas (world-space canvases through the main camera, under every overlay); the
// topmost hit (the last drawn: overlays over world-space canvases, then the highest canvas sort order,
// then the last in drawing order) receives the press: the first enabled handler on its object or an ancestor.
// Dragging goes to the drag handler found at the press; a release goes to the up handler of the press,
// and a click is sent when the click handler under the release is the one found at the press. A graphic
// takes raycasts when it is enabled, its RaycastTarget is on, every enclosing InterfaceGroup blocks
// raycasts and the point lies inside it and inside every mask around it (Graphic::Raycast).
//
// Each frame (platform-events phase, after input) the touches of Engine::Input are turned into
// presses (Began), drags (Moved) and releases (Ended; Canceled releases without a click). On a desktop
// the left mouse button is the primary touch.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace Engine {

class Graphic;
class SceneObject;
class Component;

/// What a pointer handler is told.
struct PointerEventData {
    int pointerId = 0;             ///< the touch's finger id
    glm::vec2 position{0.0f};      ///< screen pixels from the bottom left
    glm::vec2 pressPosition{0.0f}; ///< where the press happened
    glm::vec2 delta{0.0f};         ///< movement since the last event of this pointer
};

/// Receives presses.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// A pointer was pressed over this element.
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Receives the release of a press that began on this element.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// The pointer that pressed this element was released.
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Receives clicks: press and release on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// The element was clicked.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Receives the movement of a pointer pressed on this element.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// The pressing pointer moved.
    virtual void OnDrag(const PointerEventData& data) = 0;
};

/// One hit of a raycast.
struct RaycastResult {
    Graphic* graphic = nullptr;        ///< the graphic hit
    SceneObject* gameObject = nullptr; ///< its scene object
    int depth = 0;                     ///< drawing position counted over all canvases (higher is on top)
};

class EventSystem {
public:
    /// Every graphic under `point` (screen pixels, y up), topmost first.
    static void RaycastAll(glm::vec2 point, std::vector<RaycastResult>& results);
    /// Same, returning a new list.
    static std::vector<RaycastResult> RaycastAll(glm::vec2 point);
    /// True when some graphic takes a ray at `point`.
    static bool IsPointerOverElement(glm::vec2 point);

    /// Presses pointer `pointerId` at `position`.
    static void PointerDown(glm::vec2 position, int pointerId = 0);
    /// Moves a pressed pointer to `position` (drag events).
    static void PointerMove(glm::vec2 position, int pointerId = 0);
    /// Releases a pointer; `cancelled` suppresses the click.
    static void PointerUp(glm::vec2 position, int pointerId = 0, bool cancelled = false);
    /// Turns this frame's touches into pointer events (the frame's system does this).
    static void ProcessInput();
    /// Adds the per-frame input system (done when the first canvas is enabled).
    static void Install();
    /// Forgets every pressed pointer (tests).
    static void Reset();

    /// The first enabled component of type T on `object` or an ancestor, or null.
    template <typename T>
    static T* FindHandler(SceneObject* object);
};

}  // namespace Engine

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {
template <typename T>
T* EventSystem::FindHandler(SceneObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& component : t->GetSceneObject().Components())
            if (component->IsActiveAndEnabled())
                if (T* handler = dynamic_cast<T*>(component.get())) return handler;
    return nullptr;
}
}  // namespace Engine
