/*
 * Maps layer names and entity kinds to layer numbers, and loads the collision matrix into the
 * engine's 2D physics. One name table serves the look-ups, the error messages and the clearing of
 * old pairs. LoadMatrix parses the file and hands it to ApplyMatrix, which collects the listed
 * pairs, clears the named layers and then enables what it collected.
 */
#include "game/Gameplay/Constants/PhysicsLayers.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/physics/Physics2D.h"

namespace Orbelle::Dustwain::Gameplay::Constants {
namespace {

struct NamedLayer {
    const char* name;
    int layer;
};

// The size is explicit: a new layer needs an entry and a higher count, and a count above the
// entries would leave null names for the look-up to compare.
constexpr std::array<NamedLayer, 10> kLayers{{
    {"Default", PhysicsLayers::Default},
    {"Entities", PhysicsLayers::Entities},
    {"Detectors", PhysicsLayers::Detectors},
    {"Projectiles", PhysicsLayers::Projectiles},
    {"Pickups", PhysicsLayers::Pickups},
    {"Hazards", PhysicsLayers::Hazards},
    {"LevelTriggers", PhysicsLayers::LevelTriggers},
    {"Enemies", PhysicsLayers::Enemies},
    {"EnemyDetectors", PhysicsLayers::EnemyDetectors},
    {"MixedDetectors", PhysicsLayers::MixedDetectors},
}};

std::string KnownNames() {
    std::string names;
    for (const NamedLayer& named : kLayers) names += (names.empty() ? "" : ", ") + std::string(named.name);
    return names;
}

}  // namespace

int PhysicsLayers::EntityLayer(Entities::EntityType type) {
    // An exact comparison, not a mask test: a value combining Enemy with another kind gets
    // Entities.
    return type == Entities::EntityType::Enemy ? Enemies : PhysicsLayers::Entities;
}

int PhysicsLayers::DetectorLayer(Entities::EntityType targets) {
    const bool riders = Entities::IsTypeInMask(Entities::EntityType::Enemy, targets);
    // The arguments swap roles here, asking whether the targets reach beyond Enemy. Enemy alone
    // therefore gives Detectors, and targets without Enemy give EnemyDetectors whatever this value
    // is.
    const bool others = !Entities::IsTypeInMask(targets, Entities::EntityType::Enemy);
    if (riders && others) return MixedDetectors;
    return riders ? Detectors : EnemyDetectors;
}

// Matches the exact spelling, case included, and leaves `layer` untouched on failure.
bool PhysicsLayers::TryGetLayer(std::string_view name, int& layer) {
    for (const NamedLayer& named : kLayers) {
        if (name == named.name) {
            layer = named.layer;
            return true;
        }
    }
    return false;
}

void PhysicsLayers::LoadMatrix(const std::filesystem::path& file) { ApplyMatrix(Engine::LoadJsonFile(file), file.string()); }

void PhysicsLayers::ApplyMatrix(const Engine::Json& document, const std::string& file) {
    // Everything is read and checked first, so broken content changes nothing.
    std::vector<std::pair<int, int>> pairs;
    Engine::JsonReader root(document, file);
    root.RequiredArray("layers", [&](Engine::JsonReader& entry, std::size_t) {
        std::string name;
        entry.Required("name", name);
        int layer = 0;
        // Fail has to throw, otherwise an unknown name would carry on as layer 0, which is
        // Default.
        if (!TryGetLayer(name, layer)) entry.Fail("name", "unknown layer '" + name + "' (known: " + KnownNames() + ")");
        entry.RequiredArray("meets", [&](Engine::JsonReader& other, std::size_t) {
            std::string otherName;
            other.Value(otherName);
            int otherLayer = 0;
            if (!TryGetLayer(otherName, otherLayer)) other.Fail(nullptr, "unknown layer '" + otherName + "' (known: " + KnownNames() + ")");
            // Only collected at this point; Projectiles meeting Enemies becomes (10, 14).
            pairs.emplace_back(layer, otherLayer);
        });
        entry.RejectUnknownMembers();
    });
    root.RejectUnknownMembers();

    // Clearing finishes before enabling starts, since (10, 14) and (14, 10) are both visited here
    // and a mixed loop could undo a pair just enabled.
    for (const NamedLayer& named : kLayers)
        for (int other = 0; other < Engine::Physics2D::LayerCount; ++other) Engine::Physics2D::SetLayerCollision(named.layer, other, false);
    for (const auto& [a, b] : pairs) Engine::Physics2D::SetLayerCollision(a, b, true);
}

}  // namespace Orbelle::Dustwain::Gameplay::Constants
