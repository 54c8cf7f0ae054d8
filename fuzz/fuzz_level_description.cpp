// Fuzz target for level files (content/levels/<name>.json) through the level loader, against the
// shipped game settings. Only Engine::JsonError may come out, naming the file; a level that loads keeps
// every count and extent within LevelLimits, so building it can never take memory without bound.
#include <cmath>

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/Gameplay/Level/LevelDescriptionLoader.h"
#include "game/Services/Settings/SettingsLoader.h"

using Orbelle::Dustwain::Gameplay::Level::LevelDescription;
using Orbelle::Dustwain::Gameplay::Level::LevelDescriptionLoader;
using Orbelle::Dustwain::Gameplay::Level::LevelLimits;
using Orbelle::Dustwain::Services::Settings::GameSettings;
using Orbelle::Dustwain::Services::Settings::SettingsLoader;

namespace {

// The settings are read at the first call and kept for every later input. The object is never
// deleted, so the reference stays good until the process ends.
const GameSettings& Shipped() {
    static const GameSettings* settings =
        new GameSettings(SettingsLoader::LoadGameSettings(std::string(DUSTWAIN_SOURCE_DIR) + "/content/Settings/GameSettings.json"));
    return *settings;
}

// Both ends are inclusive: with a finish line of 100 and a margin of m, y may run from -m to 100 +
// m. NaN fails both comparisons and so counts as off the road.
bool AlongTheRoad(const LevelDescription& level, float y) {
    return y >= -LevelLimits::Margin && y <= level.finishLine + LevelLimits::Margin;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    // Loading here keeps a failure in the settings file out of the try block below, where a
    // JsonError would be taken for one about the level.
    Shipped();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kFile = "levels/Fuzzed.json";
    try {
        const Engine::Json document = Engine::ParseJsonText(FuzzSupport::Text(data, size), kFile);
        const LevelDescription level = LevelDescriptionLoader::ReadLevel(document, kFile, Shipped());
        // This comes first because the position checks below use the finish line as their upper
        // end. NaN fails it too, as does zero.
        FuzzSupport::Check(level.finishLine > 0.0f && level.finishLine <= LevelLimits::MaxFinishLine, "a finish line beyond the limits loaded");
        FuzzSupport::Check(!level.wagons.empty() && level.wagons.size() <= LevelLimits::MaxWagons, "a wagon column beyond the limits loaded");
        // Groups and riders are bounded separately, since a few groups could still add up to too
        // many riders.
        FuzzSupport::Check(level.enemyGroups.size() <= LevelLimits::MaxEnemyGroups && level.EnemyCount() <= LevelLimits::MaxEnemies,
                           "more enemies than the limits loaded");
        FuzzSupport::Check(level.trains.size() <= LevelLimits::MaxTrains && level.pickups.size() <= LevelLimits::MaxPickups,
                           "more trains or pickups than the limits loaded");
        for (const auto& group : level.enemyGroups) {
            FuzzSupport::Check(!group.positions.empty() && group.positions.size() <= LevelLimits::MaxGroupSize, "a group beyond the limits loaded");
            FuzzSupport::Check(AlongTheRoad(level, group.triggerY), "a trigger line off the road loaded");
            // The road is centred on x = 0, so one half width bounds both sides.
            for (const auto& at : group.positions)
                FuzzSupport::Check(std::fabs(at.x) <= LevelLimits::MaxHalfWidth && AlongTheRoad(level, at.y), "a rider off the road loaded");
        }
        for (const auto& train : level.trains)
            FuzzSupport::Check(AlongTheRoad(level, train.y) && AlongTheRoad(level, train.triggerY), "a train off the road loaded");
        for (const auto& pickup : level.pickups)
            FuzzSupport::Check(pickup.pickupValue >= 1 && pickup.pickupValue <= LevelLimits::MaxPickupValue &&
                                   std::fabs(pickup.position.x) <= LevelLimits::MaxHalfWidth && AlongTheRoad(level, pickup.position.y),
                               "a pickup beyond the limits loaded");
    } catch (const Engine::JsonError& error) {
        // Parsing and reading are both given kFile, so an error from either must carry that name.
        // An exception of another type is not caught here and ends the run.
        FuzzSupport::Check(error.File() == kFile, "a level error does not name the file");
    }
    return 0;
}
