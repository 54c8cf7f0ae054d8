#pragma once
// The level scene built from a level description: the level controller and skill controller first,
// then the road, the finish, the convoy with its starting wagons, the cowboy with the joystick, the
// camera rig, the enemy groups asleep behind their trigger lines, the trains and their crossings, the
// pickups, and the game interface wired to them (HUD displays, skill buttons on keys 1 2 3, popups,
// off-screen indicators, health bars over the riders). LevelRunRecord keeps the facts of the run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Gameplay/Level/LevelDescription.h"
#include "game/Gameplay/UI/GameInterface.h"

namespace Orbelle::Dustwain::Gameplay::Entities {
class Entity;
}
namespace Orbelle::Dustwain::Gameplay::Entities::Enemies {
class EnemyEntity;
}
namespace Orbelle::Dustwain::Gameplay::Pickups {
class Pickup;
}
namespace Orbelle::Dustwain::Gameplay::Hazards {
class RailWarning;
}
namespace Orbelle::Dustwain::Services::Experience {
class PopupRequestEvent;
class LevelUpEvent;
}
namespace Orbelle::Dustwain::Services::Perks {
class PerkAppliedEvent;
}

namespace Emberly::Joystick {
class JoystickUI;
}
namespace Engine {
class Transform;
}

namespace Orbelle::Dustwain::Gameplay::Level {

/// How a run stands.
enum class RunOutcome : int { Running, Win, Lose };

/// How one level of a run ended: what the summary lists per level.
struct LevelResult {
    std::string level;                   ///< the scene's name
    RunOutcome outcome = RunOutcome::Running;
    double seconds = 0.0;                ///< game seconds the level took
    std::int32_t playerLevel = 0;        ///< as the badge showed it at the end
    std::int64_t coins = 0;              ///< the run's balance at the end
    std::int64_t coinsEarned = 0;        ///< what the level added to it (and to the purse)
    std::int32_t enemiesKilled = 0;
    std::int32_t convoyHealth = 0;
    std::int32_t convoyMaxHealth = 0;
    std::vector<std::string> perksApplied;  ///< in this level, in order
    std::vector<double> levelUpSeconds;     ///< game seconds into the level of each level-up
};

/// The results of the levels that ended in this process, in order (a campaign lists one per level),
/// the latest MaxKept of them.
class LevelResults {
public:
    static constexpr std::size_t MaxKept = 64;
    static const std::vector<LevelResult>& All();
    static void Add(LevelResult result);
    static void Clear();
};

/// The facts of the running level, for the summary and for a built-in player to read. Registered in
/// the service registry while it lives (one per level scene).
class LevelRunRecord : public Engine::Behaviour {
public:
    /// What the level's interface is made of (set by the scene).
    UI::GameInterface gameInterface;
    /// Every rider of the level, awake or asleep (null once destroyed).
    std::vector<Engine::Ref<Entities::Enemies::EnemyEntity>> enemies;
    /// Every pickup placed on the road (null once delivered).
    std::vector<Engine::Ref<Pickups::Pickup>> pickups;
    /// The warning of every railway across the road.
    std::vector<Engine::Ref<Hazards::RailWarning>> railWarnings;

    /// Win or lose once the end popup was asked for; Running before.
    RunOutcome Outcome() const { return _outcome; }
    /// Riders killed so far.
    std::int32_t EnemiesKilled() const { return _enemiesKilled; }
    /// The perks applied, in order (their names).
    const std::vector<std::string>& PerksApplied() const { return _perksApplied; }
    /// Counts `enemy`'s death when it comes.
    void Watch(Entities::Entity& enemy);
    /// The level's scene name.
    const std::string& LevelName() const { return _levelName; }
    /// Sets the scene name and how many wagons the level's own column has (those behind them were
    /// added by perks and ride on into the next level after a win).
    void SetLevel(std::string name, std::size_t startingWagons);
    /// Game seconds of each level-up in this level, counted from the level's start.
    const std::vector<double>& LevelUpSeconds() const { return _levelUpSeconds; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnEnemyDied(Entities::Entity& enemy);
    void OnPopupRequest(const Services::Experience::PopupRequestEvent& request);
    void OnPerkApplied(const Services::Perks::PerkAppliedEvent& applied);
    void OnLevelUp(const Services::Experience::LevelUpEvent& levelUp);
    /// What an ended level hands on: its coins to the purse, after a win the next level unlocked and the
    /// added wagons kept, and its result to LevelResults.
    void Finish();
    RunOutcome _outcome = RunOutcome::Running;
    std::string _levelName;
    std::size_t _startingWagons = 0;
    double _startSeconds = 0.0;
    std::int64_t _coinsAtStart = 0;
    std::vector<double> _levelUpSeconds;
    std::int32_t _enemiesKilled = 0;
    std::vector<std::string> _perksApplied;
};

/// Builds the on-screen joystick under the interface `root`: press anywhere in the lower half of the screen
/// (mouse or touch) and drag.
Emberly::Joystick::JoystickUI* BuildJoystick(Engine::Transform& root);

/// Registers the scene `name` built from `description` (which must outlive the registration).
void RegisterLevelScene(const std::string& name, const LevelDescription& description);

}  // namespace Orbelle::Dustwain::Gameplay::Level
