#include "game/Run/GameKeys.h"

#include "engine/core/Frame.h"
#include "engine/input/Input.h"
#include "game/Audio/AudioSettings.h"

namespace Orbelle::Dustwain::Run {

int InstallGameKeys() {
    Engine::Input::Install();
    // Order 11: after the input system (order 0) and the platform's keys (order 10).
    return Engine::Frame::AddSystem(Engine::FramePhase::PlatformEvents, [] {
        if (Engine::Input::GetKeyDown(Engine::Key::M)) Audio::AudioSettings::ToggleMute();
    }, 11);
}

void RemoveGameKeys(int id) { Engine::Frame::RemoveSystem(id); }

}  // namespace Orbelle::Dustwain::Run
