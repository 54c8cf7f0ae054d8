/*
 * Turns queued input events into per-frame state held in one shared InputState. ProcessFrame
 * clears last frame's edges and ended touches, lets the frame tap see or replace the new events,
 * then passes each queued one to Apply, which updates keys and mouse directly and hands touches to
 * ApplyTouch and pads to ApplyGamepad. A touch event that would hide an earlier phase of the same
 * frame is held back and goes first in the next one. The getters only read the result, so their
 * answers stay the same until ProcessFrame or Reset runs again.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Frame.h"
#include "engine/platform/Application.h"

namespace Engine {
namespace {

constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);
constexpr std::size_t PadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
constexpr std::size_t PadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

/// One plugged-in gamepad.
struct PadState {
    // Taken from the touchId of gamepad events, which carries the pad's id there.
    std::int64_t id = 0;
    std::array<bool, PadButtonCount> held{};
    std::array<float, PadAxisCount> axes{};
};

/// Where a touch comes from: a platform finger or the mouse.
struct TouchSource {
    // The mouse is always {0, true}, so it never matches a platform finger with id 0, which is {0,
    // false}.
    std::int64_t id = 0;
    bool mouse = false;
    friend bool operator==(const TouchSource&, const TouchSource&) = default;
};

/// A queued event; `mouseTouch` marks the primary touch of the mouse waiting for the next frame.
struct Queued {
    InputEvent event;
    bool mouseTouch = false;
};

// The held arrays last from frame to frame, while the down and up arrays are cleared at the start
// of each ProcessFrame. A key pressed and released within one frame therefore reads down and up
// but not held.
struct InputState {
    std::array<bool, KeyCount> held{}, down{}, up{};
    glm::vec2 mouse{0.0f}, mouseDelta{0.0f}, scroll{0.0f};
    std::array<bool, 3> buttons{}, buttonsDown{}, buttonsUp{};
    std::vector<PadState> pads;
    std::array<bool, PadButtonCount> padDown{}, padUp{};
    std::vector<Touch> touches;
    // Entry i of touches, sources and changed describes the same finger, so the three must be
    // added to and erased from together.
    std::vector<TouchSource> sources;   // parallel to touches
    std::vector<bool> changed;          // parallel: the phase changed this frame
    // New events land in queue; processing is the batch being applied; deferred collects what must
    // wait for the next frame.
    std::vector<Queued> queue, processing, deferred;
    // Sources with an event held back in this pass; their later events must wait too, or they
    // would overtake it.
    std::vector<TouchSource> deferredSources;
    bool installed = false;
    bool mouseAsTouch = true;
    std::size_t carried = 0;             // queue entries held back from earlier frames (at its front)
    Input::FrameTap tap;
    std::vector<InputEvent> incoming;    // reused by the tap
};

InputState& S() {
    // Allocated once and never deleted, so calls made during program exit still find it alive.
    static auto* state = new InputState();
    return *state;
}

// Maps an out-of-range key to index 0. Apply ignores key events with that index, so held[0] stays
// false and asking for an unknown key reads as not pressed.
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

// Finds the smallest id not in use: with touches 0 and 2 present it returns 1. A touch that ended
// this frame is still in the list, so its id is not reused until it has been removed.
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
    // Once one event of a finger waits, everything after it waits as well, which keeps the
    // finger's events in order. Down, up, down, up queued in one frame shows Began, Ended, Began,
    // Ended over four frames.
    if (IsDeferred(source)) return false;
    const int index = FindTouch(source);
    const bool ending = index >= 0 && (s.touches[static_cast<std::size_t>(index)].phase == TouchPhase::Ended ||
                                       s.touches[static_cast<std::size_t>(index)].phase == TouchPhase::Canceled);
    switch (type) {
        case InputEventType::TouchDown: {
            if (ending) return false;  // the finger lifted this frame; touching again is next frame's news
            // A second down for a finger already touching counts as a move, so one source never
            // has two touches.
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
            // Only a Stationary touch becomes Moved. A touch that began this frame stays Began
            // however far it moves, with the travel added to its delta, so its start is not
            // missed.
            if (moved && touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
            return true;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            if (index < 0 || ending) return true;
            const std::size_t i = static_cast<std::size_t>(index);
            // Without this wait, a quick tap would go straight to Ended in the frame it started.
            // At the next frame's start the phase turns Stationary and changed is cleared, so the
            // held-back event then goes through.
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

// The pointer goes into the pads vector, so it must not be kept across adding or removing a pad.
PadState* FindPad(std::int64_t id) {
    for (PadState& p : S().pads)
        if (p.id == id) return &p;
    return nullptr;
}

bool AnyPadHolds(std::size_t button) {
    for (const PadState& p : S().pads)
        if (p.held[button]) return true;
    return false;
}

/// Releases the pad's buttons (an Up for each one no other pad holds) and centres its axes.
void ReleasePad(PadState& pad) {
    for (std::size_t b = 0; b < PadButtonCount; ++b)
        if (pad.held[b]) {
            // Cleared before asking AnyPadHolds, so that only the other pads count. If two pads
            // hold A and both are released in turn, just the second release reports the Up.
            pad.held[b] = false;
            if (!AnyPadHolds(b)) S().padUp[b] = true;
        }
    pad.axes.fill(0.0f);
}

/// Applies a gamepad event; a pad not seen before counts as plugged in.
void ApplyGamepad(const InputEvent& e) {
    InputState& s = S();
    PadState* pad = FindPad(e.touchId);
    if (e.type == InputEventType::GamepadRemoved) {
        if (!pad) return;
        ReleasePad(*pad);
        std::erase_if(s.pads, [&](const PadState& p) { return p.id == e.touchId; });
        return;
    }
    if (!pad) {
        s.pads.push_back({e.touchId});
        // Fetched after the push, which may have moved the pads in memory. A GamepadAdded event
        // needs nothing more and ends in the default case below.
        pad = &s.pads.back();
    }
    const auto control = static_cast<std::size_t>(e.control);
    switch (e.type) {
        case InputEventType::GamepadButtonDown:
            if (e.control < 0 || control >= PadButtonCount) return;
            // Checked before this pad is marked as holding, so a repeated down, or a press while
            // another pad already holds the button, gives no new Down.
            if (!AnyPadHolds(control)) s.padDown[control] = true;
            pad->held[control] = true;
            return;
        case InputEventType::GamepadButtonUp:
            // A release for a button this pad does not hold is ignored; after LoseFocus has
            // released it, the player's real release gives no second Up.
            if (e.control < 0 || control >= PadButtonCount || !pad->held[control]) return;
            pad->held[control] = false;
            if (!AnyPadHolds(control)) s.padUp[control] = true;
            return;
        case InputEventType::GamepadAxis:
            // A NaN would pass through clamp and spoil later comparisons, so non-finite values are
            // dropped and the axis keeps its last value.
            if (e.control < 0 || control >= PadAxisCount || !std::isfinite(e.position.x)) return;
            pad->axes[control] = std::clamp(e.position.x, -1.0f, 1.0f);
            return;
        default: return;
    }
}

// Releases go through the same up flags as real ones, so code waiting for a release still sees it.
// Touches are canceled at once, even those that began this frame, while touches already ended keep
// their phase. Pad axes read zero until the next axis event arrives.
void LoseFocus() {
    InputState& s = S();
    for (PadState& pad : s.pads) ReleasePad(pad);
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
            // A repeated KeyDown for a held key changes nothing, so GetKeyDown is true only for
            // the first press.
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
            // Movement adds up over the frame's events: from (10, 10) by way of (15, 10) to (25,
            // 10) gives (15, 0). Button events below carry a position too and count the same way.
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
                // Only the touch half waits. The button and the mouse position are already
                // applied, so a plain touch event is queued in place of the mouse event, marked so
                // that next frame it resolves to the mouse source again. Returning true keeps
                // ProcessFrame from queueing the original as well.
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
            // Apply returns false here, and ProcessFrame then puts the event itself into deferred.
            if (!IsDeferred(source)) s.deferredSources.push_back(source);
            return false;
        }
        case InputEventType::FocusLost:
            LoseFocus();
            Application::SetPaused(true);
            return true;
        case InputEventType::FocusGained: Application::SetPaused(false); return true;
        case InputEventType::Quit: Application::Quit(); return true;
        case InputEventType::GamepadButtonDown:
        case InputEventType::GamepadButtonUp:
        case InputEventType::GamepadAxis:
        case InputEventType::GamepadAdded:
        case InputEventType::GamepadRemoved: ApplyGamepad(e); return true;
    }
    return true;
}

}  // namespace

void Input::Install() {
    InputState& s = S();
    // Adding the system twice would run ProcessFrame twice a frame, and the second run would wipe
    // the down and up flags before game code could read them.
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
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.mouseDelta = s.scroll = glm::vec2(0.0f);
    // Runs from the back so that erasing an entry does not shift those still to be visited.
    // Touches that ended last frame have been visible for one frame and go now; the rest start the
    // frame Stationary with no movement.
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
    if (s.tap) {
        // Entries behind the held-back ones are this frame's news; the tap may replace them.
        s.incoming.clear();
        // The first carried entries were already shown to the tap in the frame they arrived;
        // showing them again would make a recording hold them twice.
        for (std::size_t i = std::min(s.carried, s.queue.size()); i < s.queue.size(); ++i) s.incoming.push_back(s.queue[i].event);
        s.queue.resize(std::min(s.carried, s.queue.size()));
        s.tap(s.incoming);
        for (const InputEvent& e : s.incoming) s.queue.push_back({e, false});
    }
    // Swapping the batch out lets Enqueue be called while events are applied: the new event goes
    // into queue for the next frame and does not disturb the loop.
    s.processing.swap(s.queue);
    s.queue.clear();
    s.deferred.clear();
    // Forgotten before each pass, so a finger that had to wait last frame gets a fresh try.
    s.deferredSources.clear();
    for (const Queued& e : s.processing)
        if (!Apply(e)) s.deferred.push_back(e);
    s.processing.clear();
    // What waits goes first next frame, ahead of anything queued meanwhile.
    s.deferred.insert(s.deferred.end(), s.queue.begin(), s.queue.end());
    // Counts just the held-back events: with two held back and one queued meanwhile, deferred has
    // 3 entries and queue 1, so carried is 2.
    s.carried = s.deferred.size() - s.queue.size();
    s.queue.swap(s.deferred);
    s.deferred.clear();
}

void Input::SetFrameTap(FrameTap tap) { S().tap = std::move(tap); }

void Input::Reset() {
    InputState& s = S();
    // The frame system stays registered across a reset, so the flag must survive or the next
    // Enqueue would add it again. The tap is dropped and the mouse acts as a touch again.
    const bool installed = s.installed;
    s = InputState{};
    s.installed = installed;
}

bool Input::GetKey(Key key) { return S().held[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return S().down[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[KeyIndex(key)]; }
bool Input::AnyKey() {
    const auto& held = S().held;
    // Skips index 0, the slot KeyIndex uses for keys out of range.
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

bool Input::GetGamepadButton(GamepadButton button) {
    const auto b = static_cast<std::size_t>(button);
    return b < PadButtonCount && AnyPadHolds(b);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    const auto b = static_cast<std::size_t>(button);
    return b < PadButtonCount && S().padDown[b];
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    const auto b = static_cast<std::size_t>(button);
    return b < PadButtonCount && S().padUp[b];
}
float Input::GetGamepadAxis(GamepadAxis axis) {
    const auto a = static_cast<std::size_t>(axis);
    float value = 0.0f;
    if (a >= PadAxisCount) return value;
    for (const PadState& p : S().pads)
        if (std::fabs(p.axes[a]) > std::fabs(value)) value = p.axes[a];
    return value;
}
glm::vec2 Input::GamepadLeftStick() {
    // One pad's stick as a whole, so the two axes never come from different pads.
    glm::vec2 best(0.0f);
    for (const PadState& p : S().pads) {
        const glm::vec2 stick = ApplyStickDeadZone({p.axes[0], p.axes[1]});
        if (glm::length(stick) > glm::length(best)) best = stick;
    }
    return best;
}
int Input::GamepadCount() { return static_cast<int>(S().pads.size()); }

glm::vec2 ApplyStickDeadZone(glm::vec2 raw) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return glm::vec2(0.0f);
    const float length = glm::length(raw);
    // Also keeps a zero vector from reaching the division by length below.
    if (length <= GamepadDeadZone) return glm::vec2(0.0f);
    // Rescaling makes the result grow from zero at the edge of the zone instead of jumping to 0.2.
    // A raw (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so (0.5, 0); a raw (1, 1) is limited to length
    // 1, about (0.71, 0.71).
    const float scaled = std::min(1.0f, (length - GamepadDeadZone) / (1.0f - GamepadDeadZone));
    return raw / length * scaled;
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range, negative ones included, throws std::out_of_range. The reference points
// into the touch list, so copy the touch to keep it beyond the next ProcessFrame.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<std::size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return S().touches; }
void Input::SetMouseAsTouch(bool enabled) { S().mouseAsTouch = enabled; }

}  // namespace Engine
