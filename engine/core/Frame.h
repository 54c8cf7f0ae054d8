#pragma once
// The frame. One call of Frame::Run advances the whole program by one frame, in this order:
//   1. platform events (input, window, pause and resume, quit)          systems of PlatformEvents
//   2. physics: fixed steps on scaled time, then trigger notifications  systems of Physics
//   3. Start for new components, then every Update; then Update systems (tweens)
//   4. routine and task continuations waiting for the next frame or for time
//   5. every LateUpdate, then LateUpdate systems (camera follow, visuals, queue drains)
//   6. interface layout and geometry, drawing, visibility                 systems of Interface, Render
//   7. end-of-frame continuations, deferred destroys, a pending scene load, EndOfFrame systems
// Engine modules (physics, tweens, input, rendering) hook in as systems; core knows none of them.
#include <cstdint>
#include <functional>

namespace Engine {

/// Where a system runs within the frame.
enum class FramePhase : int { PlatformEvents = 0, Physics, Update, LateUpdate, Interface, Render, EndOfFrame, Count };

class Frame {
public:
    using System = std::function<void()>;

    /// Adds a system to a phase; systems of one phase run by ascending `order`, then by addition.
    /// Returns an id for RemoveSystem (0, adding nothing, for a phase outside the enumeration: a
    /// checked precondition, see Precondition.h).
    static int AddSystem(FramePhase phase, System system, int order = 0);
    /// Removes a system; unknown ids are ignored.
    static void RemoveSystem(int id);
    /// Runs one frame that took `unscaledSeconds` of real time. Not from inside a frame (a checked
    /// precondition: the inner call is refused).
    static void Run(float unscaledSeconds);
    /// True while Frame::Run is on the stack.
    static bool IsRunning();
};

}  // namespace Engine
