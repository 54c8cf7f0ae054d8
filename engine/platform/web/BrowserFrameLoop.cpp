#include "engine/platform/web/BrowserFrameLoop.h"

#include <emscripten.h>

namespace Engine {
namespace {
struct LoopState {
    BrowserFrameLoop::Step step;
    double last = -1.0;
    bool running = false;
};
LoopState& State() {
    static auto* state = new LoopState();
    return *state;
}
void OnAnimationFrame() {
    LoopState& state = State();
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = state.last < 0.0 ? 0.0 : now - state.last;
    state.last = now;
    if (!state.step(elapsed)) {
        state.running = false;
        emscripten_cancel_main_loop();
    }
}
}  // namespace

void BrowserFrameLoop::Start(Step step) {
    LoopState& state = State();
    state.step = std::move(step);
    state.last = -1.0;
    state.running = true;
    // 0 frames per second: the browser's animation frames pace the loop. No simulated infinite loop:
    // the caller returns normally.
    emscripten_set_main_loop(OnAnimationFrame, 0, 0);
}

bool BrowserFrameLoop::Running() { return State().running; }

}  // namespace Engine
