/*
 * Turns event bus notifications into one-shot sounds and keeps a looping road sound in step with
 * the run. Enabling subscribes the handlers, lists the component in a process-wide list and marks
 * the loop as due; disabling undoes all three. Whether the loop is wanted is kept apart from
 * whether it plays, so a listener enabled without an audio output can still be started from that
 * list once one opens.
 */
#include "game/Run/GameAudio.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/Audio/GameSounds.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/HealthSystem/ShowDamageNumberEvent.h"
#include "game/Gameplay/Skills/SkillActiveStateChangedEvent.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Currency/CurrencyChangedEvent.h"
#include "game/Services/Experience/LevelUpEvent.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "game/Services/Perks/PerkAppliedEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Audio {
namespace {
/// The enabled listeners, for an output that opens after they were enabled.
std::vector<Engine::Ref<GameAudio>>& Enabled() {
    // Allocated once and never freed, so the list still exists for a listener disabled during
    // static destruction.
    static auto* listeners = new std::vector<Engine::Ref<GameAudio>>();
    return *listeners;
}
}  // namespace

void GameAudio::AddToPopupLayer(Engine::SceneObject& popupLayer) { popupLayer.AddComponent<GameAudio>(); }

using Services::Currency::CurrencyChangedEvent;
using Services::Experience::LevelUpEvent;
using Services::Experience::PopupRequestEvent;
using Services::Perks::PerkAppliedEvent;
using Gameplay::HealthSystem::ShowDamageNumberEvent;
using Gameplay::Skills::SkillActiveStateChangedEvent;

void GameAudio::Awake() {
    // Without an output (headless) nothing would hear the sounds, so none are built.
    if (Engine::Audio::DeviceOpen()) GameSounds::Load();
}

void GameAudio::OnEnable() {
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<LevelUpEvent>(Engine::MakeDelegate(this, &GameAudio::OnLevelUp));
    bus.AddListener<CurrencyChangedEvent>(Engine::MakeDelegate(this, &GameAudio::OnCurrencyChanged));
    bus.AddListener<PerkAppliedEvent>(Engine::MakeDelegate(this, &GameAudio::OnPerkApplied));
    bus.AddListener<PopupRequestEvent>(Engine::MakeDelegate(this, &GameAudio::OnPopupRequest));
    bus.AddListener<ShowDamageNumberEvent>(Engine::MakeDelegate(this, &GameAudio::OnDamageNumber));
    bus.AddListener<SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &GameAudio::OnSkillActiveStateChanged));
    // The balance now, so the first gain of the run is heard too.
    if (const auto* currency = Orbelle::Common::ServiceLocator::Get<Services::Currency::CurrencyService>())
        _lastCoins = currency->GetCurrencyAmount(Services::Currency::Currency::Coins);
    // Listed even when the loop cannot start below, since OutputOpened finds the listeners to
    // retry here.
    Enabled().push_back(Engine::Ref<GameAudio>(this));
    _roadDue = true;
    StartRoadLoop();
}

void GameAudio::OnDisable() {
    auto& bus = Relaywork::EventManager::Instance();
    // Mirrors the subscriptions in OnEnable one for one; an event added there needs its removal
    // here, or the bus keeps a delegate to a disabled component.
    bus.RemoveListener<LevelUpEvent>(Engine::MakeDelegate(this, &GameAudio::OnLevelUp));
    bus.RemoveListener<CurrencyChangedEvent>(Engine::MakeDelegate(this, &GameAudio::OnCurrencyChanged));
    bus.RemoveListener<PerkAppliedEvent>(Engine::MakeDelegate(this, &GameAudio::OnPerkApplied));
    bus.RemoveListener<PopupRequestEvent>(Engine::MakeDelegate(this, &GameAudio::OnPopupRequest));
    bus.RemoveListener<ShowDamageNumberEvent>(Engine::MakeDelegate(this, &GameAudio::OnDamageNumber));
    bus.RemoveListener<SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &GameAudio::OnSkillActiveStateChanged));
    // References that no longer resolve are dropped along with this one.
    std::erase_if(Enabled(), [this](const Engine::Ref<GameAudio>& listener) { return !listener || listener.Get() == this; });
    _roadDue = false;
    StopRoadLoop();
}

void GameAudio::OutputOpened() {
    if (!Engine::Audio::DeviceOpen()) return;
    // Loading comes first because StartRoadLoop returns early while the sounds are not loaded.
    GameSounds::Load();
    for (const Engine::Ref<GameAudio>& listener : Enabled())
        if (GameAudio* audio = listener.Get()) audio->StartRoadLoop();
}

void GameAudio::StartRoadLoop() {
    // Returning here leaves _roadDue set, so a later call can still start the loop; _roadPlaying
    // keeps a repeated OutputOpened from starting it twice.
    if (!_roadDue || _roadPlaying || !Engine::Audio::DeviceOpen() || !GameSounds::Loaded()) return;
    GameSounds::PlayLoop(SoundId::RoadLoop);
    _roadPlaying = true;
}

void GameAudio::StopRoadLoop() {
    // Reached without checking _roadPlaying: a run that ends and is then disabled stops the loop
    // twice.
    GameSounds::Stop(SoundId::RoadLoop);
    _roadPlaying = false;
}

void GameAudio::OnLevelUp(const LevelUpEvent&) { GameSounds::Play(SoundId::LevelUp); }

void GameAudio::OnCurrencyChanged(const CurrencyChangedEvent& e) {
    // With -1 stored, a first amount of 50 is silent and only remembered; 60 then plays the coin,
    // 20 is silent, and 25 plays again because the comparison is with the last amount, not the
    // highest.
    if (_lastCoins >= 0 && e.Amount() > _lastCoins) GameSounds::Play(SoundId::Coin);
    _lastCoins = e.Amount();
}

void GameAudio::OnPerkApplied(const PerkAppliedEvent&) { GameSounds::Play(SoundId::Perk); }

void GameAudio::OnPopupRequest(const PopupRequestEvent& e) {
    using Gameplay::Popups::PopupId;
    if (e.PopupId() != PopupId::WinPopup && e.PopupId() != PopupId::LosePopup) return;
    // Cleared so that an output opening after the end of the run does not bring the loop back;
    // only OnEnable sets it again.
    _roadDue = false;
    StopRoadLoop();
    GameSounds::Play(e.PopupId() == PopupId::WinPopup ? SoundId::Win : SoundId::Lose);
}

void GameAudio::OnDamageNumber(const ShowDamageNumberEvent&) { GameSounds::Play(SoundId::Hit); }

void GameAudio::OnSkillActiveStateChanged(const SkillActiveStateChangedEvent& e) {
    GameSounds::Play(e.IsActive() ? SoundId::SkillOn : SoundId::SkillOff);
}

}  // namespace Orbelle::Dustwain::Audio
