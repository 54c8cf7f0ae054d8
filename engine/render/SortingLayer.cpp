/*
 * Keeps the one list of sorting layers, back to front, that the whole program shares. A layer's id
 * comes from its name through Shader::PropertyToID, and its place in the list is its sorting
 * value. SetLayers replaces the names, rebuilds the ids and raises the revision, by which callers
 * can notice a change.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {
namespace {
struct LayerList {
    std::vector<std::string> names{"Background", "Default", "Foreground", "WorldUI"};
    std::vector<int> ids;
    unsigned revision = 1;
    LayerList() { Rebuild(); }
    // Keeps ids[i] the id of names[i]; the lookups depend on the matching indices.
    void Rebuild() {
        ids.clear();
        for (const auto& name : names) ids.push_back(SortingLayer::NameToID(name));
        ++revision;
    }
};
LayerList& List() {
    // Never deleted, so the list can still be used while other static objects are destroyed at
    // exit.
    static auto* list = new LayerList();
    return *list;
}
}  // namespace

int SortingLayer::NameToID(std::string_view name) { return Shader::PropertyToID(name); }

int SortingLayer::DefaultId() {
    static const int id = NameToID("Default");
    return id;
}

const std::string& SortingLayer::IDToName(int id) {
    static const std::string none;
    const auto& list = List();
    for (std::size_t i = 0; i < list.ids.size(); ++i)
        if (list.ids[i] == id) return list.names[i];
    return none;
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& list = List();
    for (std::size_t i = 0; i < list.ids.size(); ++i)
        if (list.ids[i] == id) return static_cast<int>(i);
    // An unknown id sorts as "Default", which is place 1 in the built-in list.
    for (std::size_t i = 0; i < list.ids.size(); ++i)
        if (list.ids[i] == DefaultId()) return static_cast<int>(i);
    return 0;
}

bool SortingLayer::IsValid(int id) {
    const auto& ids = List().ids;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void SortingLayer::SetLayers(const std::vector<std::string>& namesBackToFront) {
    auto& list = List();
    list.names = namesBackToFront;
    // Guarantees the fallback layer exists, at the very back if it was left out: {"A", "B"}
    // becomes {"Default", "A", "B"}.
    if (std::find(list.names.begin(), list.names.end(), "Default") == list.names.end())
        list.names.insert(list.names.begin(), "Default");
    list.Rebuild();
}

const std::vector<std::string>& SortingLayer::Layers() { return List().names; }

unsigned SortingLayer::Revision() { return List().revision; }

}  // namespace Engine
