#include "game/Run/Autoplay.h"

#include <array>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Frame.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyPickupController.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"
#include "game/Gameplay/Hazards/RailWarning.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Skills/Skill.h"
#include "game/Gameplay/Skills/SkillController.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Gameplay/Popups/LevelUp/PerkDisplay.h"
#include "game/Gameplay/Popups/WinPopup.h"
#include "game/Services/Campaign/Campaign.h"
#include "game/Services/Perks/PerkId.h"
#include "game/Run/EndOfRun.h"
#include "game/Title/TitleScene.h"
#include "game/Services/Settings/PerkSettings.h"

namespace Orbelle::Dustwain::Run {
namespace {

using Engine::Input;
using Engine::InputEvent;
using Engine::Key;
namespace Level = Orbelle::Dustwain::Gameplay::Level;
namespace Entities = Orbelle::Dustwain::Gameplay::Entities;

/// How far from the lead wagon the player goes after a rider or a pickup, units.
constexpr float ChaseRadius = 9.0f;
/// How close the player rides to a rider before holding off, units (inside the attack range).
constexpr float HoldOffDistance = 3.0f;
/// Pickups carried before riding back to deliver.
constexpr int CarryBeforeDelivery = 2;
/// Seconds a popup is left open before a card is clicked (its show animation).
constexpr float CardClickDelay = 0.8f;
/// Seconds a menu or a campaign's win popup waits before its button is clicked.
constexpr float MenuClickDelay = 1.0f;
/// How often the player takes the card it values most rather than one at random.
constexpr float BestCardChance = 0.6f;

struct AutoplayState {
    int systemId = -1;
    AutoplayOptions options;
    float menuSeconds = 0.0f;  // how long a menu or the end popup has been waiting for a click
    std::array<bool, 4> held{};  // W A S D
    float popupSeconds = 0.0f;
    bool mouseDown = false;
    float skillTimer = 0.0f;
    bool dodging = false;  // a speed skill was used for the train ahead
    // The player's own dice, seeded from the run's seed: its choices never draw from the game's random
    // source, so a recording of an autoplay run (its input) replays to the same run without it.
    Engine::RandomGenerator dice;
};

AutoplayState& State() {
    static AutoplayState state;
    return state;
}

constexpr std::array<Key, 4> MoveKeys = {Key::W, Key::A, Key::S, Key::D};

void Hold(int index, bool down) {
    AutoplayState& state = State();
    if (state.held[index] == down) return;
    state.held[index] = down;
    Input::Enqueue(down ? InputEvent::KeyPressed(MoveKeys[index]) : InputEvent::KeyReleased(MoveKeys[index]));
}

void ReleaseAll() {
    for (int i = 0; i < 4; ++i) Hold(i, false);
}

/// Holds the keys of the direction `d` (dead zone of a fifth of a unit per axis).
void Ride(glm::vec2 d) {
    constexpr float deadZone = 0.2f;
    Hold(0, d.y > deadZone);
    Hold(2, d.y < -deadZone);
    Hold(1, d.x < -deadZone);
    Hold(3, d.x > deadZone);
}

void Tap(Key key) {
    Input::Enqueue(InputEvent::KeyPressed(key));
    Input::Enqueue(InputEvent::KeyReleased(key));
}

/// How much the player wants a perk.
int PerkValue(Orbelle::Dustwain::Services::Perks::PerkId perk) {
    using Orbelle::Dustwain::Services::Perks::PerkId;
    switch (perk) {
        case PerkId::CowboyProjectiles: return 7;
        case PerkId::CowboyDamage: return 6;
        case PerkId::CarbineWagon: return 5;
        case PerkId::UpgradeCarbineWagon: return 4;
        case PerkId::CowboyAttackRange: return 3;
        case PerkId::CowboySpeed: return 2;
        case PerkId::GoodsWagon: return 1;
        case PerkId::None: return 0;
    }
    return 0;
}

/// Presses the mouse on the centre of `rect` (released on the next frame).
void ClickAt(const Engine::InterfaceRect& rect) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    // An overlay canvas's world space is screen pixels from the bottom left, as mouse positions are.
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    Input::Enqueue(InputEvent::Mouse(Engine::InputEventType::MouseMove, centre));
    Input::Enqueue(InputEvent::Mouse(Engine::InputEventType::MouseButtonDown, centre));
    State().mouseDown = true;
}

/// Clicks `button` once it has waited `delay` seconds of real time; true when it clicked.
bool ClickAfter(Engine::Button* button, float delay) {
    AutoplayState& state = State();
    if (!button || !button->GetSceneObject().ActiveInHierarchy()) return false;
    state.menuSeconds += Engine::Time::UnscaledDeltaTime();
    if (state.menuSeconds < delay) return false;
    const auto* rect = button->GetComponent<Engine::InterfaceRect>();
    if (!rect) return false;
    ClickAt(*rect);
    state.menuSeconds = 0.0f;
    return true;
}

/// Clicks one of the visible perk cards; true when a click was queued.
bool ClickPerkCard(Orbelle::Dustwain::Gameplay::Popups::LevelUpPopup& popup) {
    std::vector<Engine::InterfaceRect*> cards;
    for (const auto& display : popup.PerkDisplayCollection()) {
        auto* card = display.Get();
        if (!card || !card->GetSceneObject().ActiveInHierarchy()) continue;
        if (auto* rect = card->GetComponent<Engine::InterfaceRect>()) cards.push_back(rect);
    }
    if (cards.empty()) return false;
    // Mostly the card it values most (firepower first, coins last), sometimes one at random.
    std::size_t pick = static_cast<std::size_t>(State().dice.Range(0, static_cast<int>(cards.size())));
    if (State().dice.Value01() < BestCardChance && State().options.style != AutoplayStyle::Idle) {
        int bestValue = -1;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const auto* display = cards[i]->GetComponent<Orbelle::Dustwain::Gameplay::Popups::PerkDisplay>();
            const auto* perk = display ? display->PerkSettingsData() : nullptr;
            const int value = perk ? PerkValue(perk->PerkId()) : 0;
            if (value > bestValue) bestValue = value, pick = i;
        }
    }
    ClickAt(*cards[pick]);
    return true;
}

/// True when a railway's warning blinks ahead of the convoy's lead wagon, near enough to matter.
bool TrainAhead(const Level::LevelRunRecord& record, const Entities::Convoy::ConvoyEntity& convoy) {
    const float lead = convoy.GetTransform().Position().y;
    for (const auto& handle : record.railWarnings) {
        const auto* warning = handle.Get();
        if (!warning || !warning->IsWarning()) continue;
        const float ahead = warning->railY - lead;
        if (ahead > -2.0f && ahead < 16.0f) return true;
    }
    return false;
}

/// True when the skill's button shows it ready.
bool SkillReady(const Level::LevelController& level, Orbelle::Dustwain::Gameplay::Skills::SkillId id) {
    Orbelle::Dustwain::Gameplay::Skills::Skill* skill = nullptr;
    const auto* skills = level.SkillController();
    return skills && skills->TryGetSkill(id, skill) && skill &&
           skill->CurrentSkillState().Value() == Orbelle::Dustwain::Gameplay::Skills::SkillState::Idle;
}

/// Where the cowboy should go, from what the level shows.
glm::vec2 Target(const Level::LevelRunRecord& record, const Entities::Cowboy::CowboyEntity& cowboy,
                 const Entities::Convoy::ConvoyEntity& convoy, int& ridersNear) {
    const glm::vec2 me(cowboy.GetTransform().Position());
    const glm::vec2 lead(convoy.GetTransform().Position());
    const glm::vec2 escort = lead + glm::vec2(me.x >= lead.x ? 2.2f : -2.2f, -1.5f);
    ridersNear = 0;
    const Entities::Enemies::EnemyEntity* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& handle : record.enemies) {
        const auto* rider = handle.Get();
        if (!rider || rider->IsDead() || !rider->GetSceneObject().ActiveInHierarchy()) continue;
        const glm::vec2 at(rider->GetTransform().Position());
        if (glm::length(at - lead) > ChaseRadius) continue;
        ++ridersNear;
        const float d = glm::length(at - me);
        if (!nearest || d < nearestDistance) nearest = rider, nearestDistance = d;
    }
    const auto* stack = cowboy.GetComponent<Entities::Cowboy::CowboyPickupController>();
    const int carried = stack ? stack->PickupCount() : 0;
    // Full hands, or nothing left nearby to take: back to the wagons to deliver.
    if (carried >= CarryBeforeDelivery) return lead + glm::vec2(0.0f, -1.0f);
    if (nearest) {
        const glm::vec2 at(nearest->GetTransform().Position());
        const glm::vec2 away = glm::length(me - at) > 0.01f ? glm::normalize(me - at) : glm::vec2(0, -1);
        return at + away * HoldOffDistance;
    }
    // A player who never delivers leaves the pickups where they lie.
    if (State().options.style == AutoplayStyle::NoPickups) return escort;
    const Orbelle::Dustwain::Gameplay::Pickups::Pickup* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& handle : record.pickups) {
        const auto* pickup = handle.Get();
        if (!pickup || pickup->IsScheduled() || pickup->IsFlying() || !pickup->GetSceneObject().ActiveInHierarchy()) continue;
        bool taken = false;
        for (int i = 0; stack && i < stack->PickupCount(); ++i) taken = taken || stack->PickupAt(i) == pickup;
        if (taken) continue;
        const glm::vec2 at(pickup->GetTransform().Position());
        if (glm::length(at - lead) > ChaseRadius || at.y < lead.y - 4.0f) continue;
        const float d = glm::length(at - me);
        if (!best || d < bestDistance) best = pickup, bestDistance = d;
    }
    if (best) return glm::vec2(best->GetTransform().Position());
    if (carried > 0) return lead + glm::vec2(0.0f, -1.0f);
    return escort;
}

void Step() {
    AutoplayState& state = State();
    if (state.mouseDown) {
        Input::Enqueue(InputEvent::Mouse(Engine::InputEventType::MouseButtonUp, Input::MousePosition()));
        state.mouseDown = false;
        return;
    }
    using Orbelle::Common::ServiceLocator;
    namespace Title = Orbelle::Dustwain::Title;
    if (auto* title = ServiceLocator::Get<Title::TitleMenu>()) {
        ReleaseAll();
        ClickAfter(title->PlayButton(), MenuClickDelay);
        return;
    }
    if (auto* shop = ServiceLocator::Get<Title::ShopMenu>()) {
        ReleaseAll();
        ClickAfter(shop->backButton.Get(), MenuClickDelay);
        return;
    }
    auto* record = ServiceLocator::Get<Level::LevelRunRecord>();
    auto* level = ServiceLocator::Get<Level::LevelController>();
    if (record && record->Outcome() == Level::RunOutcome::Win && !AutoplayEndsAtThisPopup()) {
        // A campaign goes on: the win popup's button leads to the next level.
        ReleaseAll();
        auto* popup = record->gameInterface.winPopup;
        if (popup && popup->GetSceneObject().ActiveInHierarchy()) ClickAfter(popup->RestartButton(), MenuClickDelay);
        return;
    }
    state.menuSeconds = 0.0f;
    if (!record || !level || record->Outcome() != Level::RunOutcome::Running) {
        ReleaseAll();
        return;
    }
    auto* popup = record->gameInterface.levelUpPopup;
    if (popup && popup->GetSceneObject().ActiveInHierarchy()) {
        ReleaseAll();
        state.popupSeconds += Engine::Time::UnscaledDeltaTime();
        if (state.popupSeconds >= CardClickDelay && ClickPerkCard(*popup)) state.popupSeconds = 0.0f;
        return;
    }
    state.popupSeconds = 0.0f;
    auto* cowboy = level->CowboyEntity();
    auto* convoy = level->ConvoyEntity();
    if (!cowboy || !convoy) {
        ReleaseAll();
        return;
    }
    if (state.options.style == AutoplayStyle::Idle) {
        // Does nothing at all but pick a card when the popup asks for one.
        ReleaseAll();
        return;
    }
    int ridersNear = 0;
    const glm::vec2 target = Target(*record, *cowboy, *convoy, ridersNear);
    Ride(target - glm::vec2(cowboy->GetTransform().Position()));

    // Skills, tried every half second (a skill not ready ignores the press): frenzy when riders press
    // the convoy, slowdown when it is hurt under attack, accelerate on a clear road.
    // A train on its way across the road ahead: slow the convoy down so it passes in front, or, with
    // slowdown not ready, speed it up to cross first.
    if (TrainAhead(*record, *convoy) && !state.dodging) {
        state.dodging = true;
        if (SkillReady(*level, Orbelle::Dustwain::Gameplay::Skills::SkillId::Slowdown))
            Tap(Key::Digit2);
        else if (SkillReady(*level, Orbelle::Dustwain::Gameplay::Skills::SkillId::Accelerate))
            Tap(Key::Digit3);
        return;
    }
    if (!TrainAhead(*record, *convoy)) state.dodging = false;
    state.skillTimer += Engine::Time::UnscaledDeltaTime();
    if (state.skillTimer < 0.5f) return;
    state.skillTimer = 0.0f;
    // No speed skill while a dodge is under way (slowdown and accelerate together cancel out).
    if (state.dodging) return;
    const auto* health = convoy->Health();
    const float healthy = health && health->MaxHealth() > 0 ? static_cast<float>(health->CurrentHealth()) / health->MaxHealth() : 1.0f;
    if (ridersNear >= 2 && State().dice.Value01() < 0.6f) Tap(Key::Digit1);
    if (ridersNear >= 1 && healthy < 0.6f && State().dice.Value01() < 0.6f) Tap(Key::Digit2);
    if (ridersNear == 0 && State().dice.Value01() < 0.4f) Tap(Key::Digit3);
}

}  // namespace

bool AutoplayEndsAtThisPopup() {
    namespace Level = Orbelle::Dustwain::Gameplay::Level;
    const auto* record = Orbelle::Common::ServiceLocator::Get<Level::LevelRunRecord>();
    if (!State().options.campaign || !record || record->Outcome() != Level::RunOutcome::Win) return true;
    const auto& levels = Orbelle::Dustwain::Services::Campaign::Campaign::Levels();
    const int index = Orbelle::Dustwain::Services::Campaign::Campaign::IndexOf(record->LevelName());
    return index < 0 || index + 1 >= static_cast<int>(levels.size());
}

void StartAutoplay(std::uint64_t seed, AutoplayOptions options) {
    AutoplayState& state = State();
    if (state.systemId >= 0) return;
    state.options = options;
    state.dice.Seed(seed ^ 0xA5A5F00DC0FFEEull);
    // Before the input system (order 0) so that this frame's decisions are applied this frame.
    state.systemId = Engine::Frame::AddSystem(Engine::FramePhase::PlatformEvents, Step, -10);
}

void StopAutoplay() {
    AutoplayState& state = State();
    if (state.systemId < 0) return;
    ReleaseAll();
    Engine::Frame::RemoveSystem(state.systemId);
    state = AutoplayState();
}

std::function<bool()> StopOnceEndPopupShown() {
    // In a campaign a win's popup is pressed through to the next level instead.
    return [shownFor = 0.0f]() mutable {
        if (EndPopupShown() && AutoplayEndsAtThisPopup())
            shownFor += Engine::Time::UnscaledDeltaTime();
        else
            shownFor = 0.0f;
        return shownFor >= EndPopupSeconds;
    };
}

}  // namespace Orbelle::Dustwain::Run
