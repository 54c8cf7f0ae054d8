/*
 * Resolves the layer's name to its id on the first call and returns the stored id afterwards.
 */
#include "game/Gameplay/Constants/SortingLayers.h"

#include "engine/render/SortingLayer.h"

namespace Orbelle::Dustwain::Gameplay::Constants {

int SortingLayers::WorldUIId() {
    static const int id = Engine::SortingLayer::NameToID(WorldUI);
    return id;
}

}  // namespace Orbelle::Dustwain::Gameplay::Constants
