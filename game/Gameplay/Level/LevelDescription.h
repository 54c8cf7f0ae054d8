#pragma once
// The description of one level as designers write it in content/levels/<name>.json: where the finish
// line is, the column of wagons the convoy starts with, the enemy groups and the trigger line that wakes
// each, the trains and where they cross, and the pickups along the road. Plain records; each lists its
// fields once (VisitMembers), and the strict reader follows that list (see LevelDescriptionLoader).
// World units, y up: the convoy starts near y = 0 and rolls towards increasing y.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EnumNames.h"
#include "game/Gameplay/Entities/Convoy/WagonType.h"
#include "game/Gameplay/Pickups/PickupType.h"

namespace Orbelle::Dustwain::Gameplay::Level {

/// Kind of a wagon in the starting column: the convoy's own enumeration.
using WagonType = Entities::Convoy::WagonType;
/// Kind of a pickup placed on the road: the pickups' own enumeration.
using PickupType = Pickups::PickupType;

/// The limits of a level file: every count and extent a designer writes is bounded, so that a typo
/// (a finish line of 1e6, a group of 100,000 riders) is refused with a message instead of taking the
/// machine's memory. Each is many times what a level of a few minutes needs (Level1: a road of 400
/// units, 14 groups of at most 5 riders, 3 trains, 16 pickups).
struct LevelLimits {
    static constexpr float MaxFinishLine = 10'000.0f;     ///< the road's length in units
    static constexpr float MaxHalfWidth = 100.0f;         ///< |x| of anything placed beside the road
    static constexpr float Margin = 100.0f;               ///< how far before the start or past the finish a y may lie
    static constexpr std::size_t MaxWagons = 12;          ///< wagons in the starting column
    static constexpr std::size_t MaxEnemyGroups = 500;
    static constexpr std::size_t MaxGroupSize = 100;      ///< positions in one group
    static constexpr std::size_t MaxEnemies = 1'000;      ///< positions in all groups (each rider is ~130 KB in play)
    static constexpr std::size_t MaxTrains = 100;
    static constexpr std::size_t MaxPickups = 1'000;
    static constexpr std::int32_t MaxPickupValue = 1'000'000;
};

/// Fails for `key` unless `count` <= `max`.
template <class Reader>
void CheckCount(Reader& reader, const char* key, std::size_t count, std::size_t max) {
    if (count > max)
        reader.Fail(key, "holds " + std::to_string(count) + " entries; a level may hold at most " + std::to_string(max));
}

/// The side of the road a train comes from.
enum class TrainSide : std::int32_t {
    Left = 1,   ///< enters from the left and runs to the right
    Right = 2,  ///< enters from the right and runs to the left
};

/// A group of enemies of one kind, asleep until the convoy crosses its trigger line.
struct EnemyGroupDescription {
    /// The id of the enemies' record in the game settings (`enemySettingsDataCollection`).
    std::string enemyId;
    /// The y of the trigger line that wakes the group when the convoy touches it.
    float triggerY = 0.0f;
    /// Where each enemy of the group waits, one enemy per position.
    std::vector<glm::vec2> positions;

    /// The fields, in file order.
    template <class V>
    void VisitMembers(V& v) {
        v("enemyId", enemyId);
        v("triggerY", triggerY);
        v("positions", positions);
    }
    /// A group without positions has no enemies; its size and places are bounded (LevelLimits).
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (positions.empty()) reader.Fail("positions", "a group needs at least one position");
        CheckCount(reader, "positions", positions.size(), LevelLimits::MaxGroupSize);
        for (const glm::vec2& at : positions)
            if (!(std::fabs(at.x) <= LevelLimits::MaxHalfWidth))
                reader.Fail("positions", "x must lie within " + std::to_string(static_cast<int>(LevelLimits::MaxHalfWidth)) +
                                             " units of the road's middle");
    }
};

/// A train that crosses the road once the convoy has passed its trigger line.
struct TrainDescription {
    /// The side it comes from.
    TrainSide side = TrainSide::Left;
    /// The y at which it crosses the road.
    float y = 0.0f;
    /// The y of the trigger line that starts it.
    float triggerY = 0.0f;

    /// The fields, in file order.
    template <class V>
    void VisitMembers(V& v) {
        v("side", side);
        v("y", y);
        v("triggerY", triggerY);
    }
};

/// A pickup lying on the road.
struct PickupDescription {
    /// What it carries.
    PickupType pickupType = PickupType::Coins;
    /// Coins or health points it is worth.
    std::int32_t pickupValue = 0;
    /// Where it lies.
    glm::vec2 position{0.0f};

    /// The fields, in file order.
    template <class V>
    void VisitMembers(V& v) {
        v("pickupType", pickupType);
        v("pickupValue", pickupValue);
        v("position", position);
    }
    /// A pickup must carry something, and not more than a purse or a health bar can take.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (pickupType == PickupType::None) reader.Fail("pickupType", "a pickup needs a type other than None (0)");
        if (pickupValue <= 0) reader.Fail("pickupValue", "a pickup must be worth more than 0");
        reader.CheckRange("pickupValue", pickupValue, std::int32_t{1}, LevelLimits::MaxPickupValue);
        if (!(std::fabs(position.x) <= LevelLimits::MaxHalfWidth))
            reader.Fail("position", "x must lie within " + std::to_string(static_cast<int>(LevelLimits::MaxHalfWidth)) +
                                        " units of the road's middle");
    }
};

/// One level.
struct LevelDescription {
    /// The y of the finish line: the run is won when the convoy reaches it.
    float finishLine = 0.0f;
    /// The convoy's starting column, lead wagon first.
    std::vector<WagonType> wagons;
    /// The enemy groups.
    std::vector<EnemyGroupDescription> enemyGroups;
    /// The trains.
    std::vector<TrainDescription> trains;
    /// The pickups.
    std::vector<PickupDescription> pickups;

    /// The fields, in file order.
    template <class V>
    void VisitMembers(V& v) {
        v("finishLine", finishLine);
        v("wagons", wagons);
        v("enemyGroups", enemyGroups);
        v("trains", trains);
        v("pickups", pickups);
    }
    /// A convoy needs a wagon, the finish must lie ahead of the start, and every count and extent stays
    /// within LevelLimits (places along the road within Margin of its ends).
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (finishLine <= 0.0f) reader.Fail("finishLine", "the finish line must lie ahead of the start (y > 0)");
        reader.CheckRange("finishLine", finishLine, 0.0f, LevelLimits::MaxFinishLine);
        if (wagons.empty()) reader.Fail("wagons", "the convoy needs at least one wagon");
        CheckCount(reader, "wagons", wagons.size(), LevelLimits::MaxWagons);
        CheckCount(reader, "enemyGroups", enemyGroups.size(), LevelLimits::MaxEnemyGroups);
        CheckCount(reader, "trains", trains.size(), LevelLimits::MaxTrains);
        CheckCount(reader, "pickups", pickups.size(), LevelLimits::MaxPickups);
        if (EnemyCount() > LevelLimits::MaxEnemies)
            reader.Fail("enemyGroups", "the groups hold " + std::to_string(EnemyCount()) + " enemies; a level may hold at most " +
                                           std::to_string(LevelLimits::MaxEnemies));
        const auto alongTheRoad = [&](float y) { return y >= -LevelLimits::Margin && y <= finishLine + LevelLimits::Margin; };
        const std::string where = " must lie between " + std::to_string(static_cast<int>(-LevelLimits::Margin)) +
                                  " and the finish line + " + std::to_string(static_cast<int>(LevelLimits::Margin));
        for (std::size_t i = 0; i < enemyGroups.size(); ++i) {
            const EnemyGroupDescription& group = enemyGroups[i];
            const std::string at = "enemyGroups[" + std::to_string(i) + "]";
            if (!alongTheRoad(group.triggerY)) reader.Fail((at + ".triggerY").c_str(), "the trigger line" + where);
            for (const glm::vec2& p : group.positions)
                if (!alongTheRoad(p.y)) reader.Fail((at + ".positions").c_str(), "every y" + where);
        }
        for (std::size_t i = 0; i < trains.size(); ++i) {
            const std::string at = "trains[" + std::to_string(i) + "]";
            if (!alongTheRoad(trains[i].y)) reader.Fail((at + ".y").c_str(), "the crossing" + where);
            if (!alongTheRoad(trains[i].triggerY)) reader.Fail((at + ".triggerY").c_str(), "the trigger line" + where);
        }
        for (std::size_t i = 0; i < pickups.size(); ++i)
            if (!alongTheRoad(pickups[i].position.y))
                reader.Fail(("pickups[" + std::to_string(i) + "].position").c_str(), "the y" + where);
    }

    /// The number of enemies in all groups.
    std::size_t EnemyCount() const {
        std::size_t count = 0;
        for (const EnemyGroupDescription& group : enemyGroups) count += group.positions.size();
        return count;
    }
};

}  // namespace Orbelle::Dustwain::Gameplay::Level

namespace Engine {
/// Names of the train sides.
template <>
inline constexpr auto EnumTable<Orbelle::Dustwain::Gameplay::Level::TrainSide> =
    std::to_array<EnumEntry<Orbelle::Dustwain::Gameplay::Level::TrainSide>>({
        {Orbelle::Dustwain::Gameplay::Level::TrainSide::Left, "Left"},
        {Orbelle::Dustwain::Gameplay::Level::TrainSide::Right, "Right"},
    });
}  // namespace Engine
