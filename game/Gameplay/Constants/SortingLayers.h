#pragma once
// Names of the sorting layers the game draws in.
namespace Orbelle::Dustwain::Gameplay::Constants {

class SortingLayers {
public:
    SortingLayers() = delete;
    /// The layer of interface elements drawn in the world (damage numbers, collected pickups).
    static constexpr const char* WorldUI = "WorldUI";
    /// The engine's id of WorldUI, computed once.
    static int WorldUIId();
};

}  // namespace Orbelle::Dustwain::Gameplay::Constants
