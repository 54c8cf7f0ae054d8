#pragma once
// The physics layers of the actors and the loader of their collision matrix.
//
// A body's trigger listeners hear the contacts of every collider attached to it, children included,
// so an entity's detector area would otherwise count as the entity itself for a projectile, a pickup
// or a hazard. Each kind of collider therefore has its own layer, and the matrix in
// content/ProjectSettings/Physics2D.json lets detectors, projectiles, pickups, hazards and level
// triggers meet entities only.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Orbelle::Dustwain::Gameplay::Constants {

class PhysicsLayers {
public:
    PhysicsLayers() = delete;
    /// Everything not listed below.
    static constexpr int Default = 0;
    /// The colliders of actors that can be hit (bodies, wagons).
    static constexpr int Entities = 8;
    /// Detection areas of the shooters.
    static constexpr int Detectors = 9;
    /// Shots.
    static constexpr int Projectiles = 10;
    /// Pickups along the route.
    static constexpr int Pickups = 11;
    /// Hazards (trains).
    static constexpr int Hazards = 12;
    /// Level action triggers on the track.
    static constexpr int LevelTriggers = 13;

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
