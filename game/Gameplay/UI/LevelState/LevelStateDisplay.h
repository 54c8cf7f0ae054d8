#pragma once
// The level-state banner: the clear, enemy or hazard panel after the level's enemy count and hazard
// flag, and the count of living enemies. A change folds the banner shut (y scale to 0 in 0.2 s,
// in-sine), swaps the panel and unfolds it (0.2 s, out-sine); a change during a fold finishes that one
// at once first, so exactly one panel, the latest state's, is shown afterwards. Runs on scaled time.
//
// The two observable values come from the level controller: the level binds them with Bind (the
// banner follows them from the first change on, without an immediate call) and the banner unbinds
// when destroyed, unless their owner is gone already.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "game/Common/BindableProperties/IBindableProperty.h"
#include "game/Gameplay/UI/LevelState/LevelStateInfoDisplay.h"

namespace Orbelle::Dustwain::Gameplay::UI {

class LevelStateDisplay : public Engine::Behaviour {
public:
    /// What the banner shows.
    enum class LevelState : std::int32_t { Clear = 0, Enemy = 1, Hazard = 2 };

    /// Sets the three panels, the count text and the container that folds.
    void SetParts(LevelStateInfoDisplay* clear, LevelStateInfoDisplay* enemy, LevelStateInfoDisplay* hazard, Engine::Text* count,
                  Engine::Transform* container);
    /// Follows `enemyCount` and `isHazardActive`, owned by `owner` (unbinding any earlier pair).
    void Bind(Engine::Object& owner, Orbelle::Common::BindableProperties::IBindableProperty<int>& enemyCount,
              Orbelle::Common::BindableProperties::IBindableProperty<bool>& isHazardActive);

    /// Changes to `levelState` with the fold animation (nothing when it is the current state).
    void SetState(LevelState levelState);
    /// Hides the panel applied last, shows the current state's and records `levelState` as applied.
    void ApplyStateChange(LevelState levelState);
    /// The panel of `levelState`, or null.
    LevelStateInfoDisplay* GetLevelStateInfoDisplay(LevelState levelState) const;
    /// The state requested last.
    LevelState State() const { return _levelState; }

    /// Shows the clear panel and hides the others.
    void Awake() override;
    /// Unbinds.
    void OnDestroy() override;

private:
    void OnEnemyCountChanged(int enemyCount);
    void OnHazardChanged(bool isHazardActive);
    void UnBind();

    Engine::Ref<LevelStateInfoDisplay> clearLevelStateInfoDisplay;
    Engine::Ref<LevelStateInfoDisplay> enemyLevelStateInfoDisplay;
    Engine::Ref<LevelStateInfoDisplay> hazardLevelStateInfoDisplay;
    Engine::Ref<Engine::Text> enemyCountText;
    Engine::Ref<Engine::Transform> containerTransform;
    Engine::Ref<Engine::Object> _owner;
    Orbelle::Common::BindableProperties::IBindableProperty<int>* _enemyCount = nullptr;
    Orbelle::Common::BindableProperties::IBindableProperty<bool>* _isHazardActive = nullptr;
    LevelState _previouslevelState = LevelState::Clear;
    LevelState _levelState = LevelState::Clear;
    Engine::Sequence _sequence;
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
