/*
 * Drives the convoy along its own up axis and settles how a run ends. Awake takes the settings and
 * builds the state machine; Start links the wagons and lays them out, and AddWagon repeats that
 * work for wagons gained later. Skill events only set flags, which MaxSpeed reads each moving
 * frame and OnMovingUpdate eases the speed towards. The order of the wagon list carries meaning
 * throughout: it fixes each wagon's place, its sway lag, which one enemies ride beside and which
 * one raises dust. Update handles the win and ProcessDeath the loss.
 */
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Entities/EntityDetector.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Services/Experience/PopupId.h"
#include "game/Gameplay/Skills/SkillActiveStateChangedEvent.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "game/Gameplay/Popups/BestResult.h"
#include "engine/core/Time.h"
#include "game/Services/Perks/PerkAppliedEvent.h"
#include "game/Services/Settings/GameSettingsService.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

using Callback = Common::StateMachine::StateMachine<ConvoyStates>::Callback;

void ConvoyEntity::Awake() {
    auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>();
    if (!service) {
        Engine::Log::Error("ConvoyEntity: no GameSettingsService is registered; the convoy cannot move");
    } else {
        _gameSettings = &service->GameSettings();
        _convoySettingsData = &_gameSettings->ConvoySettingsData();
    }
    if (auto* level = Common::ServiceLocator::Get<Level::LevelController>()) level->RegisterConvoy(this);
    if (_convoySettingsData) {
        // A configured health of 0 or less leaves the Health component as it was set up.
        if (_convoySettingsData->Health() > 0)
            if (auto* h = Health()) h->Initialize(_convoySettingsData->Health());
        if (auto* detector = entityDetector.Get()) detector->SetRadius(_convoySettingsData->AttackRange());
    }
    _stateMachine.AddState(ConvoyStates::Idle, Callback(this, &ConvoyEntity::OnIdleEnter), Callback(this, &ConvoyEntity::OnIdleUpdate));
    _stateMachine.AddState(ConvoyStates::Moving, nullptr, Callback(this, &ConvoyEntity::OnMovingUpdate));
    _stateMachine.SetCurrentState(ConvoyStates::Idle);
    // GetProgress measures from this height, so it is taken before the convoy first moves.
    _startPosition = GetTransform().Position().y;
}

void ConvoyEntity::OnEnable() {
    Entity::OnEnable();
    auto& bus = Relaywork::EventManager::Instance();
    bus.AddListener<Skills::SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &ConvoyEntity::OnSkillActiveStateChanged));
    bus.AddListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(this, &ConvoyEntity::OnPerkApplied));
}

void ConvoyEntity::OnDisable() {
    Entity::OnDisable();
    // These removals must mirror the additions in OnEnable, with the same object and methods, or a
    // disabled convoy would go on reacting to skills and perks.
    auto& bus = Relaywork::EventManager::Instance();
    bus.RemoveListener<Skills::SkillActiveStateChangedEvent>(Engine::MakeDelegate(this, &ConvoyEntity::OnSkillActiveStateChanged));
    bus.RemoveListener<Services::Perks::PerkAppliedEvent>(Engine::MakeDelegate(this, &ConvoyEntity::OnPerkApplied));
}

void ConvoyEntity::Start() {
    for (const auto& handle : wagons)
        if (auto* wagon = handle.Get()) wagon->Initialize(this);
    LayOutWagons();
    KeepDustBehindTailOnly();
    // The clock starts here and not on entering Moving, so the wait in Idle counts towards the
    // run's time.
    _runStartSeconds = Engine::Time::TimeSinceStart();
}

// Subtracts in double and narrows only the difference, which keeps short runs precise after a long
// session.
float ConvoyEntity::RunSeconds() const { return static_cast<float>(Engine::Time::TimeSinceStart() - _runStartSeconds); }

void ConvoyEntity::Update() {
    // Movement comes first, so the finish test below sees this frame's position.
    _stateMachine.Update();
    auto* finish = convoyWinPositionTransform.Get();
    // A run ends once: a convoy that has died (this frame's hits come before its step) wins nothing.
    if (!IsDead() && finish && GetTransform().Position().y >= finish->Position().y) {
        // Disabling keeps later frames from reaching this branch again and paying the reward
        // twice.
        SetEnabled(false);
        if (auto* currency = Common::ServiceLocator::Get<Services::Currency::CurrencyService>())
            currency->ChangeCurrencyAmount(Services::Currency::Currency::Coins, GetCoinsReward());
        // The best result is kept before the popup that shows it is asked for.
        Popups::BestResults::RecordRun(true, 1.0f, RunSeconds());
        Relaywork::EventManager::Instance().Raise(Services::Experience::PopupRequestEvent(Popups::PopupId::WinPopup));
    }
}

void ConvoyEntity::OnIdleEnter() { _idleTimer = 0.0f; }

void ConvoyEntity::OnIdleUpdate() {
    _idleTimer += Engine::Time::DeltaTime();
    const float timeToMove = _convoySettingsData ? _convoySettingsData->TimeToMove() : 0.0f;
    // Moving is entered only with settings present; OnMovingUpdate relies on this and dereferences
    // them unchecked.
    if (_convoySettingsData && _idleTimer >= timeToMove) _stateMachine.SetCurrentState(ConvoyStates::Moving);
}

// Awake sets both settings pointers together, so one null check covers both. The multipliers
// stack: a base of 4 with a slowdown of 0.5 and an acceleration of 1.5 gives 3.
float ConvoyEntity::MaxSpeed() const {
    if (!_convoySettingsData) return 0.0f;
    float maximum = _convoySettingsData->MaxSpeed();
    const auto skills = _gameSettings->SkillSettings();
    if (_isSlowdownActive) maximum *= skills.SlowdownSkillSettingsData().ConvoyMaxSpeedMultiplier();
    if (_isAccelerateActive) maximum *= skills.AccelerateSkillSettingsData().ConvoyMaxSpeedMultiplier();
    return maximum;
}

void ConvoyEntity::OnMovingUpdate() {
    const float dt = Engine::Time::DeltaTime();
    const float maximum = MaxSpeed();
    const float step = _convoySettingsData->Acceleration() * dt;
    // The min and max stop the speed at the maximum instead of letting it swing around it: with a
    // maximum of 2 and a step of 0.25, 1.9 becomes 2 and 3 becomes 2.75. A skill that ends
    // therefore slows the convoy gradually.
    if (maximum > _currentSpeed) _currentSpeed = std::min(_currentSpeed + step, maximum);
    else if (maximum < _currentSpeed) _currentSpeed = std::max(_currentSpeed - step, maximum);

    Engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + transform.Up() * (_currentSpeed * dt));

    _moveTime += dt * waveSpeed;
    for (std::size_t i = 0; i < wagons.size(); ++i) {
        Wagon* wagon = wagons[i].Get();
        if (!wagon) continue;
        // Each wagon runs behind the one in front, and the clamp holds it centred until its turn
        // comes. With the default speed and delay, 4 s of movement give a phase of 1, so the first
        // three wagons get 1, 0.5 and 0.
        const float t = std::max(_moveTime - waveDelayBetweenWagons * static_cast<float>(i), 0.0f);
        // Sine and cosine each stay within 1, so the offset never exceeds waveAmplitude either
        // way.
        wagon->SetOffset(std::sin(t) * std::cos(4.0f * t) * waveAmplitude);
    }
}

float ConvoyEntity::NormalizedSpeed() const {
    // Divides by the base maximum, not MaxSpeed(), so active skills show in the ratio; a base of 0
    // or less gives 0.
    if (!_convoySettingsData || _convoySettingsData->MaxSpeed() <= 0.0f) return 0.0f;
    return _currentSpeed / _convoySettingsData->MaxSpeed();
}

float ConvoyEntity::GetProgress() const {
    const auto* finish = convoyWinPositionTransform.Get();
    if (!finish) return 0.0f;
    const float span = finish->Position().y - _startPosition;
    // A finish at the start line is reached at once.
    if (span <= 0.0f) return 1.0f;
    // From a start at -10 to a finish at 90, a convoy at 15 has covered 25 of 100, so 0.25. The
    // clamp absorbs a last step past the line.
    return std::clamp((GetTransform().Position().y - _startPosition) / span, 0.0f, 1.0f);
}

glm::vec2 ConvoyEntity::GetEnemyTargetPosition(glm::vec2 enemyPosition) const {
    const Wagon* lead = wagons.empty() ? nullptr : wagons.front().Get();
    const Engine::BoxCollider2D* box = lead ? lead->WagonBoxCollider2D() : nullptr;
    if (!box) {
        // Without a lead wagon there is nothing to ride beside: aim at the convoy itself.
        const glm::vec3 at = GetTransform().Position();
        return {at.x, at.y};
    }
    const glm::vec2 closest = box->ClosestPoint(enemyPosition);
    const Engine::Bounds2D bounds = box->Bounds();
    const float centerX = bounds.Center().x;
    const float halfWidth = bounds.Extents().x;
    // Only the side of the centre line matters, not the distance from it. With the centre at 0, a
    // half width of 1 and an offset of 2, closest points at x = 0.2 and x = 1 both give x = 3.
    if (closest.x > centerX) return {centerX + halfWidth + enemyHorizontalOffset, closest.y};
    if (closest.x < centerX) return {centerX - halfWidth - enemyHorizontalOffset, closest.y};
    // Exactly on the centre line there is no side to choose, so the point is returned without an
    // offset.
    return closest;
}

bool ConvoyEntity::HasCarbineWagon() const {
    return std::any_of(wagons.begin(), wagons.end(), [](const Engine::Ref<Wagon>& w) { return w && w->WagonType() == WagonType::Carbine; });
}

// Counts the wagons at the time of the call, so goods wagons added during the run pay too: a base
// of 100 and two goods wagons at 25 give 150.
std::int64_t ConvoyEntity::GetCoinsReward() const {
    if (!_convoySettingsData) return 0;
    std::int64_t reward = _convoySettingsData->CoinsReward();
    for (const auto& w : wagons)
        if (w && w->WagonType() == WagonType::Goods) reward += _convoySettingsData->GoodsWagonCoinsReward();
    return reward;
}

void ConvoyEntity::AddWagon(const Engine::ObjectTemplate& wagonTemplate) {
    Engine::Transform* parent = wagonContainer ? wagonContainer.Get() : &GetTransform();
    Engine::SceneObject& instance = Engine::Instantiate(wagonTemplate, parent);
    auto* wagon = instance.GetComponent<Wagon>();
    if (!wagon) {
        Engine::Log::Error("ConvoyEntity: template '" + wagonTemplate.Name() + "' has no Wagon");
        // Without this the useless instance would stay in the scene under the container.
        Engine::Destroy(&instance);
        return;
    }
    wagon->Initialize(this);
    wagons.emplace_back(wagon);
    // Both calls read the whole list, so they come after the append: the new wagon needs its
    // place, and the former tail must stop raising dust.
    LayOutWagons();
    KeepDustBehindTailOnly();
}

// Places wagon centres from scratch, so repeated calls do not accumulate. Sizes 2, 4 and 2 with a
// gap of 0.5 give y = 0, -3.5 and -7. An empty handle adds no length, but its index still counts
// towards the gaps.
void ConvoyEntity::LayOutWagons() {
    float sum = 0.0f;
    for (std::size_t i = 0; i < wagons.size(); ++i) {
        Wagon* wagon = wagons[i].Get();
        if (!wagon) continue;
        const float half = wagon->WagonSize() * 0.5f;
        // The lead wagon skips its front half, which puts its centre at the container's origin.
        if (i > 0) sum += half;
        glm::vec3 p = wagon->GetTransform().LocalPosition();
        p.y = -sum - spaceBetweenWagons * static_cast<float>(i);
        wagon->GetTransform().SetLocalPosition(p);
        sum += half;
    }
}

// The loop's i + 1 < size() spares the last wagon and also copes with an empty list, where size()
// - 1 would wrap around.
void ConvoyEntity::KeepDustBehindTailOnly() {
    // Particles already emitted live out their time.
    for (std::size_t i = 0; i + 1 < wagons.size(); ++i)
        if (Wagon* wagon = wagons[i].Get())
            if (auto* dust = wagon->DustParticleSystem(); dust && dust->IsEmitting()) dust->Stop(true);
}

void ConvoyEntity::ProcessDeath() {
    Entity::ProcessDeath();
    // Recorded before the popup is requested, as on a win, but with the fraction of the way
    // reached instead of 1.
    Popups::BestResults::RecordRun(false, GetProgress(), RunSeconds());
    Relaywork::EventManager::Instance().Raise(Services::Experience::PopupRequestEvent(Popups::PopupId::LosePopup));
}

// The flags are independent, so both skills can be active at once and MaxSpeed then applies both
// multipliers.
void ConvoyEntity::OnSkillActiveStateChanged(const Skills::SkillActiveStateChangedEvent& e) {
    if (e.SkillId() == Skills::SkillId::Accelerate) _isAccelerateActive = e.IsActive();
    else if (e.SkillId() == Skills::SkillId::Slowdown) _isSlowdownActive = e.IsActive();
}

// Each event adds one wagon, so a perk applied twice adds two; a perk whose template is unset adds
// none.
void ConvoyEntity::OnPerkApplied(const Services::Perks::PerkAppliedEvent& e) {
    const auto id = e.PerkSettingsData().PerkId();
    if (id == Services::Perks::PerkId::GoodsWagon && goodsWagonTemplate) AddWagon(*goodsWagonTemplate);
    else if (id == Services::Perks::PerkId::CarbineWagon && carbineWagonTemplate) AddWagon(*carbineWagonTemplate);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
