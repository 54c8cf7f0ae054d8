/*
 * Shows one of three banner panels, chosen from an enemy count and a hazard flag. Bind subscribes
 * to both; their handlers call SetState, which folds the container flat, has ApplyStateChange swap
 * the panels and unfolds it. A hazard outranks enemies: count changes leave the state alone until
 * the flag drops. `_levelState` is the wanted state and `_previouslevelState` the one last
 * applied, so they differ during the first half of a fold.
 */
#include "game/Gameplay/UI/LevelState/LevelStateDisplay.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Orbelle::Dustwain::Gameplay::UI {

void LevelStateDisplay::SetParts(LevelStateInfoDisplay* clear, LevelStateInfoDisplay* enemy, LevelStateInfoDisplay* hazard,
                                 Engine::Text* count, Engine::Transform* container) {
    clearLevelStateInfoDisplay = clear;
    enemyLevelStateInfoDisplay = enemy;
    hazardLevelStateInfoDisplay = hazard;
    enemyCountText = count;
    containerTransform = container;
    // Parts can arrive after Awake has run without them, so the panels are matched here to the
    // state last applied.
    for (LevelState state : {LevelState::Clear, LevelState::Enemy, LevelState::Hazard})
        if (LevelStateInfoDisplay* panel = GetLevelStateInfoDisplay(state)) panel->SetActive(state == _previouslevelState);
}

void LevelStateDisplay::Bind(Engine::Object& owner, Orbelle::Common::BindableProperties::IBindableProperty<int>& enemyCount,
                             Orbelle::Common::BindableProperties::IBindableProperty<bool>& isHazardActive) {
    // Drops earlier subscriptions first, so that two levels never drive one banner.
    UnBind();
    _owner = &owner;
    _enemyCount = &enemyCount;
    _isHazardActive = &isHazardActive;
    enemyCount.Bind(Engine::MakeDelegate(this, &LevelStateDisplay::OnEnemyCountChanged), false);
    isHazardActive.Bind(Engine::MakeDelegate(this, &LevelStateDisplay::OnHazardChanged), false);
}

void LevelStateDisplay::UnBind() {
    // The properties are held as bare pointers that are followed only while the owner exists, so
    // they must live as long as it does.
    if (_owner && _enemyCount && _isHazardActive) {
        _enemyCount->UnBind(Engine::MakeDelegate(this, &LevelStateDisplay::OnEnemyCountChanged));
        _isHazardActive->UnBind(Engine::MakeDelegate(this, &LevelStateDisplay::OnHazardChanged));
    }
    _owner.Reset();
    _enemyCount = nullptr;
    _isHazardActive = nullptr;
}

void LevelStateDisplay::Awake() {
    for (LevelState state : {LevelState::Clear, LevelState::Enemy, LevelState::Hazard})
        if (LevelStateInfoDisplay* panel = GetLevelStateInfoDisplay(state)) panel->SetActive(state == LevelState::Clear);
}

void LevelStateDisplay::OnDestroy() { UnBind(); }

void LevelStateDisplay::OnEnemyCountChanged(int enemyCount) {
    if (auto* text = enemyCountText.Get()) text->SetText(std::to_string(enemyCount));
    if (enemyCount <= 0 && _levelState == LevelState::Enemy)
        SetState(LevelState::Clear);
    else if (enemyCount > 0 && _levelState == LevelState::Clear)
        SetState(LevelState::Enemy);
}

void LevelStateDisplay::OnHazardChanged(bool isHazardActive) {
    // After a hazard the current count decides: 2 riders bring Enemy, 0 brings Clear.
    if (isHazardActive)
        SetState(LevelState::Hazard);
    else
        SetState(_enemyCount && _enemyCount->Value() != 0 ? LevelState::Enemy : LevelState::Clear);
}

void LevelStateDisplay::SetState(LevelState levelState) {
    if (levelState == _levelState) return;
    _levelState = levelState;
    // Finishes a fold still running, so that two sequences do not scale the container at once.
    _sequence.Complete();
    Engine::Transform* container = containerTransform.Get();
    if (!container) {
        ApplyStateChange(levelState);
        return;
    }
    _sequence = Engine::Sequence::Create();
    _sequence.Append(Engine::Tween::LocalScaleY(*container, 0.0f, 0.2f, Engine::Ease::InSine));
    _sequence.AppendCallback(this, [this, levelState] { ApplyStateChange(levelState); });
    _sequence.Append(Engine::Tween::LocalScaleY(*container, 1.0f, 0.2f, Engine::Ease::OutSine));
}

void LevelStateDisplay::ApplyStateChange(LevelState levelState) {
    if (LevelStateInfoDisplay* previous = GetLevelStateInfoDisplay(_previouslevelState)) previous->SetActive(false);
    if (LevelStateInfoDisplay* current = GetLevelStateInfoDisplay(_levelState)) current->SetActive(true);
    // Records the argument, while the panel shown follows `_levelState`; they differ if a later
    // SetState came first.
    _previouslevelState = levelState;
}

LevelStateInfoDisplay* LevelStateDisplay::GetLevelStateInfoDisplay(LevelState levelState) const {
    switch (levelState) {
        case LevelState::Clear: return clearLevelStateInfoDisplay.Get();
        case LevelState::Enemy: return enemyLevelStateInfoDisplay.Get();
        case LevelState::Hazard: return hazardLevelStateInfoDisplay.Get();
    }
    return nullptr;
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
