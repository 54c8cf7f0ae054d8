#pragma once
// Sorting layers: a named, ordered list that decides which renderers draw over which. Within a layer
// the order in layer decides, then depth (farther from the camera first), then creation order.
// The default list, back to front: "Background", "Default", "Foreground", "WorldUI".
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SortingLayer {
public:
    /// The id of a layer name (a stable hash of the name, so ids can be computed before the list is set).
    static int NameToID(std::string_view name);
    /// The name of a layer id, or "" when no layer of the list has it.
    static const std::string& IDToName(int id);
    /// The drawing position of a layer (0 is drawn first); an unknown id sorts as "Default".
    static int GetLayerValueFromID(int id);
    /// The drawing position of a layer by name.
    static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }
    /// True when the list has a layer with this id.
    static bool IsValid(int id);
    /// Replaces the list, back to front; "Default" is added at the front when missing.
    static void SetLayers(const std::vector<std::string>& namesBackToFront);
    /// The layer names, back to front.
    static const std::vector<std::string>& Layers();
    /// The id of "Default".
    static int DefaultId();
    /// Counts changes of the list; renderers refresh their cached layer values when it moves.
    static unsigned Revision();
};

}  // namespace Engine
