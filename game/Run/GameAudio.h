#pragma once
// Plays the game's sounds for what the event bus reports, and the road loop while the level runs:
//   level-up        LevelUpEvent
//   coin            CurrencyChangedEvent whose balance grew (a spend or a reset is silent)
//   perk            PerkAppliedEvent
//   win / lose      PopupRequestEvent with WinPopup / LosePopup; the road loop stops with them
//   hit             ShowDamageNumberEvent (a bullet or a train landed)
//   skill on / off  SkillActiveStateChangedEvent
// The road loop starts when the component is enabled and stops when it is disabled. An output that
// opens later (a browser opens it after its first frame is on screen) starts the loops due then
// (OutputOpened).
// It sits above the game (it hears Gameplay's and the services' events) and joins the interface's
// popup layer through the start-up (GameStart.cpp); actor hooks go through GameSounds::Play (see
// game/Audio/GameSounds.h).
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace Orbelle::Dustwain::Services::Experience {
class LevelUpEvent;
class PopupRequestEvent;
}  // namespace Orbelle::Dustwain::Services::Experience
namespace Orbelle::Dustwain::Services::Currency {
class CurrencyChangedEvent;
}
namespace Orbelle::Dustwain::Services::Perks {
class PerkAppliedEvent;
}

namespace Orbelle::Dustwain::Gameplay::HealthSystem {
class ShowDamageNumberEvent;
}
namespace Orbelle::Dustwain::Gameplay::Skills {
class SkillActiveStateChangedEvent;
}

namespace Orbelle::Dustwain::Audio {

class GameAudio : public Engine::Behaviour {
public:
    /// Puts the listener on an interface's popup layer: what the start-up hands the interface
    /// (Gameplay::UI::RegisterGameInterface) so that every level interface plays its sounds.
    static void AddToPopupLayer(Engine::SceneObject& popupLayer);

    /// Loads the sounds (once per process) when there is an audio output.
    void Awake() override;
    /// Subscribes to the bus and starts the road loop.
    void OnEnable() override;
    /// Unsubscribes and stops the road loop.
    void OnDisable() override;

    /// An audio output opened after the level's sound listeners were enabled: loads the sounds and
    /// starts the road loop of every enabled listener whose run goes on, as enabling would have.
    static void OutputOpened();

private:
    /// Plays the road loop if it is due, heard (an output and the sounds are there) and not playing yet.
    void StartRoadLoop();
    void StopRoadLoop();

    void OnLevelUp(const Services::Experience::LevelUpEvent& e);
    void OnCurrencyChanged(const Services::Currency::CurrencyChangedEvent& e);
    void OnPerkApplied(const Services::Perks::PerkAppliedEvent& e);
    void OnPopupRequest(const Services::Experience::PopupRequestEvent& e);
    void OnDamageNumber(const Gameplay::HealthSystem::ShowDamageNumberEvent& e);
    void OnSkillActiveStateChanged(const Gameplay::Skills::SkillActiveStateChangedEvent& e);

    std::int64_t _lastCoins = -1;  // -1: no balance seen yet
    bool _roadDue = false;         // enabled and the run not over
    bool _roadPlaying = false;     // the loop was started on an output
};

}  // namespace Orbelle::Dustwain::Audio
