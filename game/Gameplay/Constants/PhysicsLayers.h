#pragma once
// The physics layers of the actors and the loader of their collision matrix.
//
// A body's trigger listeners hear the contacts of every collider attached to it, children included,
// so an entity's detector area would otherwise count as the entity itself for a projectile, a pickup
// or a hazard. Each kind of collider therefore has its own layer, and the matrix in
// content/ProjectSettings/Physics2D.json lets detectors, projectiles, pickups, hazards and level
// triggers meet entities only.
//
// Riders have their own layer, and detectors are placed by the kinds they look for, so that a crowd of
// riders does not fill Box2D with contacts nobody wants: each rider carries two wide areas looking for
// the convoy, which would otherwise touch every other rider (Box2D walks a body's contacts for every
// new pair, so that cost grows with the square of the crowd).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "game/Gameplay/Entities/EntityType.h"

namespace Orbelle::Dustwain::Gameplay::Constants {

class PhysicsLayers {
public:
    PhysicsLayers() = delete;
    /// Everything not listed below.
    static constexpr int Default = 0;
    /// The colliders of the convoy's wagons and the cowboy.
    static constexpr int Entities = 8;
    /// Detection areas looking for riders only (the cowboy's, the convoy's).
    static constexpr int Detectors = 9;
    /// Shots.
    static constexpr int Projectiles = 10;
    /// Pickups along the route.
    static constexpr int Pickups = 11;
    /// Hazards (trains).
    static constexpr int Hazards = 12;
    /// Level action triggers on the track.
    static constexpr int LevelTriggers = 13;
    /// The colliders of the riders.
    static constexpr int Enemies = 14;
    /// Detection areas looking for the convoy or the cowboy only (the riders').
    static constexpr int EnemyDetectors = 15;
    /// Detection areas looking for riders and for the convoy or the cowboy.
    static constexpr int MixedDetectors = 16;

    /// The layer of an entity's colliders.
    static int EntityLayer(Entities::EntityType type);
    /// The layer of a detection area that looks for the kinds in `targets`.
    static int DetectorLayer(Entities::EntityType targets);

    /// Path of the matrix asset, relative to the content folder.
    static constexpr const char* MatrixAsset = "ProjectSettings/Physics2D.json";

    /// The layer number of a name above; false for an unknown name.
    static bool TryGetLayer(std::string_view name, int& layer);
    /// Reads the matrix at `file` and applies it (see Apply); throws Engine::JsonError naming the
    /// file and the field on broken content, before changing anything.
    static void LoadMatrix(const std::filesystem::path& file);
    /// Applies a parsed matrix: every pair that involves a named layer stops meeting, then each listed
    /// pair meets; pairs of unnamed layers keep their setting. `file` names the document in errors.
    static void ApplyMatrix(const Engine::Json& document, const std::string& file);
};

}  // namespace Orbelle::Dustwain::Gameplay::Constants
