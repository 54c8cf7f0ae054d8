#pragma once
// The first launch asks for the legal terms before play: the consent module's own popup, shown over the
// first scene while the game stands still, and only while the terms are not accepted (every later launch
// passes at once). The popup's text names the analytics the game records and where the switch is.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/Services/TimeScale/TimeScaleService.h"

namespace Orbelle::Dustwain::Run {

class LegalTermsGate final : public Engine::Behaviour {
public:
    /// Puts a gate on an object kept across scene loads; it removes itself once the terms are answered.
    static void Open();
    /// True while a gate waits for the player's answer (tests, the built-in player).
    static bool IsWaiting();

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine AskAndRelease();
    Services::TimeScale::TimeScaleRequestToken _pause;
    bool _waiting = false;
};

}  // namespace Orbelle::Dustwain::Run
