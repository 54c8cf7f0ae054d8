#include "engine/platform/desktop/DesktopKeys.h"

#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "engine/platform/PauseRequest.h"
#include "engine/platform/desktop/FullscreenToggle.h"
#include "engine/platform/desktop/WindowSettings.h"
#include "engine/render/Graphics.h"

namespace Engine::Desktop {

int InstallDesktopKeys() {
    Input::Install();
    // Order 10: after the input system (order 0) applied this frame's events.
    return Frame::AddSystem(FramePhase::PlatformEvents, [] {
        if (Input::GetKeyDown(Key::F11)) {
            WindowSettings::Store(Graphics::Window());  // the windowed size, to come back to
            FullscreenToggle::Toggle(Graphics::Window());
            WindowSettings::Store(Graphics::Window());
        }
        if (Input::GetKeyDown(Key::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start)) RequestPause();
    }, 10);
}

void RemoveDesktopKeys(int id) { Frame::RemoveSystem(id); }

}  // namespace Engine::Desktop
