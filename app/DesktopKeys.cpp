/*
 * Hooks the desktop keys into the frame's platform-event phase, after installing the input system
 * they read.
 */
#include "app/DesktopKeys.h"

#include "app/FullscreenToggle.h"
#include "app/PauseRequest.h"
#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"

namespace Dustwain::App {

int InstallDesktopKeys() {
    Engine::Input::Install();
    // Order 10: after the input system (order 0) applied this frame's events.
    return Engine::Frame::AddSystem(Engine::FramePhase::PlatformEvents, [] {
        // The keys are tested independently, so one frame can both toggle fullscreen and request a
        // pause.
        if (Engine::Input::GetKeyDown(Engine::Key::F11)) FullscreenToggle::Toggle(Engine::Graphics::Window());
        if (Engine::Input::GetKeyDown(Engine::Key::Escape)) RequestPause();
    }, 10);
}

void RemoveDesktopKeys(int id) { Engine::Frame::RemoveSystem(id); }

}  // namespace Dustwain::App
