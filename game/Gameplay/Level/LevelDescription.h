#pragma once
// The description of one level as designers write it in content/levels/<name>.json: where the finish
// line is, the column of wagons the convoy starts with, the enemy groups and the trigger line that wakes
// each, the trains and where they cross, and the pickups along the road. Plain records; each lists its
// fields once (VisitMembers), and the strict reader follows that list (see LevelDescriptionLoader).
// World units, y up: the convoy starts near y = 0 and rolls towards increasing y.
#include <array>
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
    /// A group without positions has no enemies.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (positions.empty()) reader.Fail("positions", "a group needs at least one position");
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
    /// A pickup must carry something.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (pickupType == PickupType::None) reader.Fail("pickupType", "a pickup needs a type other than None (0)");
        if (pickupValue <= 0) reader.Fail("pickupValue", "a pickup must be worth more than 0");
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
    /// A convoy needs a wagon, and the finish must lie ahead of the start.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (finishLine <= 0.0f) reader.Fail("finishLine", "the finish line must lie ahead of the start (y > 0)");
        if (wagons.empty()) reader.Fail("wagons", "the convoy needs at least one wagon");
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
