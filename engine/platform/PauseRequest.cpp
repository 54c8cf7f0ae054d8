#include "engine/platform/PauseRequest.h"

#include "engine/platform/Application.h"

namespace Engine {
namespace {
PauseRequestHandler& Handler() {
    static auto* handler = new PauseRequestHandler();
    return *handler;
}
}  // namespace

void SetPauseRequestHandler(PauseRequestHandler handler) { Handler() = std::move(handler); }

void RequestPause() {
    // A copy: the handler may replace itself (the panel closing, the scene reloading).
    const PauseRequestHandler handler = Handler();
    if (handler && handler()) return;
    Application::Quit();
}

}  // namespace Engine
