#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Frame.h"
#include "engine/platform/Application.h"

namespace Engine {
namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);

/// Where a touch comes from: a platform finger or the mouse.
struct TouchSource {
    std::int64_t id = 0;
    bool mouse = false;
    friend bool operator==(const TouchSource&, const TouchSource&) = default;
};

/// A queued event; `mouseTouch` marks the primary touch of the mouse waiting for the next frame.
struct Queued {
    InputEvent event;
    bool mouseTouch = false;
};

struct InputState {
    std::array<bool, KeyCount> held{}, down{}, up{};
    glm::vec2 mouse{0.0f}, mouseDelta{0.0f}, scroll{0.0f};
    std::array<bool, 3> buttons{}, buttonsDown{}, buttonsUp{};
    std::vector<Touch> touches;
    std::vector<TouchSource> sources;   // parallel to touches
    std::vector<bool> changed;          // parallel: the phase changed this frame
    std::vector<Queued> queue, processing, deferred;
    std::vector<TouchSource> deferredSources;
    bool installed = false;
    bool mouseAsTouch = true;
};

InputState& S() {
    static auto* state = new InputState();
    return *state;
}

std::size_t KeyIndex(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < KeyCount ? i : 0;
}

int FindTouch(const TouchSource& source) {
    const auto& sources = S().sources;
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i] == source) return static_cast<int>(i);
    return -1;
}

int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Touch& t : S().touches) used = used || t.fingerId == id;
        if (!used) return id;
    }
}

bool IsDeferred(const TouchSource& source) {
    const auto& d = S().deferredSources;
    return std::find(d.begin(), d.end(), source) != d.end();
}

/// Applies one touch event; false when it has to wait for the next frame.
bool ApplyTouch(InputEventType type, const TouchSource& source, glm::vec2 at) {
    InputState& s = S();
    if (IsDeferred(source)) return false;
    const int index = FindTouch(source);
    const bool ending = index >= 0 && (s.touches[static_cast<std::size_t>(index)].phase == TouchPhase::Ended ||
                                       s.touches[static_cast<std::size_t>(index)].phase == TouchPhase::Canceled);
    switch (type) {
        case InputEventType::TouchDown: {
            if (ending) return false;  // the finger lifted this frame; touching again is next frame's news
            if (index >= 0) return ApplyTouch(InputEventType::TouchMove, source, at);
            Touch touch;
            touch.fingerId = FreeFingerId();
            touch.position = at;
            touch.phase = TouchPhase::Began;
            touch.fromMouse = source.mouse;
            s.touches.push_back(touch);
            s.sources.push_back(source);
            s.changed.push_back(true);
            return true;
        }
        case InputEventType::TouchMove: {
            if (index < 0 || ending) return true;  // nothing to move
            Touch& touch = s.touches[static_cast<std::size_t>(index)];
            const bool moved = at != touch.position;
            touch.deltaPosition += at - touch.position;
            touch.position = at;
            if (moved && touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
            return true;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            if (index < 0 || ending) return true;
            const std::size_t i = static_cast<std::size_t>(index);
            if (s.touches[i].phase == TouchPhase::Began && s.changed[i]) return false;  // let Began be seen first
            s.touches[i].deltaPosition += at - s.touches[i].position;
            if (type == InputEventType::TouchUp) s.touches[i].position = at;
            s.touches[i].phase = type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            s.changed[i] = true;
            return true;
        }
        default: return true;
    }
}

void LoseFocus() {
    InputState& s = S();
    for (std::size_t k = 0; k < KeyCount; ++k)
        if (s.held[k]) {
            s.held[k] = false;
            s.up[k] = true;
        }
    for (std::size_t b = 0; b < 3; ++b)
        if (s.buttons[b]) {
            s.buttons[b] = false;
            s.buttonsUp[b] = true;
        }
    for (std::size_t i = 0; i < s.touches.size(); ++i)
        if (s.touches[i].phase != TouchPhase::Ended && s.touches[i].phase != TouchPhase::Canceled) {
            s.touches[i].phase = TouchPhase::Canceled;
            s.changed[i] = true;
        }
}

/// Applies one event; false when it has to wait for the next frame.
bool Apply(const Queued& queued) {
    InputState& s = S();
    const InputEvent& e = queued.event;
    switch (e.type) {
        case InputEventType::KeyDown: {
            const std::size_t k = KeyIndex(e.key);
            if (k == 0) return true;
            if (!s.held[k]) {
                s.held[k] = true;
                s.down[k] = true;
            }
            return true;
        }
        case InputEventType::KeyUp: {
            const std::size_t k = KeyIndex(e.key);
            if (k == 0) return true;
            if (s.held[k]) {
                s.held[k] = false;
                s.up[k] = true;
            }
            return true;
        }
        case InputEventType::MouseMove:
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            if (s.mouseAsTouch && s.buttons[0]) ApplyTouch(InputEventType::TouchMove, {0, true}, e.position);
            return true;
        case InputEventType::MouseButtonDown: {
            const auto b = static_cast<std::size_t>(e.button);
            if (b >= 3) return true;
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            if (!s.buttons[b]) {
                s.buttons[b] = true;
                s.buttonsDown[b] = true;
            }
            if (b == 0 && s.mouseAsTouch && !ApplyTouch(InputEventType::TouchDown, {0, true}, e.position)) {
                s.deferred.push_back({InputEvent::Touch(InputEventType::TouchDown, 0, e.position), true});
                s.deferredSources.push_back({0, true});
            }
            return true;
        }
        case InputEventType::MouseButtonUp: {
            const auto b = static_cast<std::size_t>(e.button);
            if (b >= 3) return true;
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            if (s.buttons[b]) {
                s.buttons[b] = false;
                s.buttonsUp[b] = true;
            }
            if (b == 0 && s.mouseAsTouch && !ApplyTouch(InputEventType::TouchUp, {0, true}, e.position)) {
                s.deferred.push_back({InputEvent::Touch(InputEventType::TouchUp, 0, e.position), true});
                s.deferredSources.push_back({0, true});
            }
            return true;
        }
        case InputEventType::MouseWheel: s.scroll += e.position; return true;
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            const TouchSource source{e.touchId, queued.mouseTouch};
            if (ApplyTouch(e.type, source, e.position)) return true;
            if (!IsDeferred(source)) s.deferredSources.push_back(source);
            return false;
        }
        case InputEventType::FocusLost:
            LoseFocus();
            Application::SetPaused(true);
            return true;
        case InputEventType::FocusGained: Application::SetPaused(false); return true;
        case InputEventType::Quit: Application::Quit(); return true;
    }
    return true;
}

}  // namespace

void Input::Install() {
    InputState& s = S();
    if (s.installed) return;
    s.installed = true;
    Frame::AddSystem(FramePhase::PlatformEvents, [] { ProcessFrame(); }, 0);
}

void Input::Enqueue(const InputEvent& event) {
    Install();
    S().queue.push_back({event, false});
}

void Input::ProcessFrame() {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.mouseDelta = s.scroll = glm::vec2(0.0f);
    for (std::size_t i = s.touches.size(); i-- > 0;) {
        if (s.touches[i].phase == TouchPhase::Ended || s.touches[i].phase == TouchPhase::Canceled) {
            s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
            s.sources.erase(s.sources.begin() + static_cast<std::ptrdiff_t>(i));
            s.changed.erase(s.changed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            s.touches[i].phase = TouchPhase::Stationary;
            s.touches[i].deltaPosition = glm::vec2(0.0f);
            s.changed[i] = false;
        }
    }
    s.processing.swap(s.queue);
    s.queue.clear();
    s.deferred.clear();
    s.deferredSources.clear();
    for (const Queued& e : s.processing)
        if (!Apply(e)) s.deferred.push_back(e);
    s.processing.clear();
    // What waits goes first next frame, ahead of anything queued meanwhile.
    s.deferred.insert(s.deferred.end(), s.queue.begin(), s.queue.end());
    s.queue.swap(s.deferred);
    s.deferred.clear();
}

void Input::Reset() {
    InputState& s = S();
    const bool installed = s.installed;
    s = InputState{};
    s.installed = installed;
}

bool Input::GetKey(Key key) { return S().held[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return S().down[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[KeyIndex(key)]; }
bool Input::AnyKey() {
    const auto& held = S().held;
    return std::any_of(held.begin() + 1, held.end(), [](bool h) { return h; });
}

glm::vec2 Input::MousePosition() { return S().mouse; }
glm::vec2 Input::MouseDelta() { return S().mouseDelta; }
glm::vec2 Input::MouseScrollDelta() { return S().scroll; }
bool Input::GetMouseButton(MouseButton button) { return static_cast<std::size_t>(button) < 3 && S().buttons[static_cast<std::size_t>(button)]; }
bool Input::GetMouseButtonDown(MouseButton button) {
    return static_cast<std::size_t>(button) < 3 && S().buttonsDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(MouseButton button) {
    return static_cast<std::size_t>(button) < 3 && S().buttonsUp[static_cast<std::size_t>(button)];
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<std::size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return S().touches; }
void Input::SetMouseAsTouch(bool enabled) { S().mouseAsTouch = enabled; }

}  // namespace Engine
