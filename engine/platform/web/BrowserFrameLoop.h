#pragma once
// The browser owns the frame loop: it calls the program once per display refresh
// (requestAnimationFrame). The program hands its frame step here instead of looping itself.
#include <functional>

namespace Engine {

class BrowserFrameLoop {
public:
    /// Called once per display refresh with the seconds since the previous call (0 the first time);
    /// returns false to stop the loop.
    using Step = std::function<bool(double elapsedSeconds)>;

    /// Starts calling `step` from the browser's animation frames; returns at once.
    static void Start(Step step);
    /// True while the loop runs.
    static bool Running();
};

}  // namespace Engine
