/*
 * Registers one per-frame system that turns key and gamepad presses into fullscreen, pause and
 * mute calls.
 */
#include "app/DesktopKeys.h"

#include "engine/platform/desktop/FullscreenToggle.h"
#include "engine/platform/PauseRequest.h"
#include "engine/platform/desktop/WindowSettings.h"
#include "game/Audio/AudioSettings.h"
#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"

namespace Dustwain::App {

// Keep the returned id: RemoveDesktopKeys needs it. The lambda captures nothing and asks Graphics
// for the window at each press.
int InstallDesktopKeys() {
    Engine::Input::Install();
    // Order 10: after the input system (order 0) applied this frame's events.
    return Engine::Frame::AddSystem(Engine::FramePhase::PlatformEvents, [] {
        if (Engine::Input::GetKeyDown(Engine::Key::F11)) {
            WindowSettings::Store(Engine::Graphics::Window());  // the windowed size, to come back to
            FullscreenToggle::Toggle(Engine::Graphics::Window());
            // Stored again, this time with the window as the toggle left it.
            WindowSettings::Store(Engine::Graphics::Window());
        }
        if (Engine::Input::GetKeyDown(Engine::Key::Escape) || Engine::Input::GetGamepadButtonDown(Engine::GamepadButton::Start)) RequestPause();
        if (Engine::Input::GetKeyDown(Engine::Key::M)) Orbelle::Dustwain::Audio::AudioSettings::ToggleMute();
    }, 10);
}

void RemoveDesktopKeys(int id) { Engine::Frame::RemoveSystem(id); }

}  // namespace Dustwain::App
