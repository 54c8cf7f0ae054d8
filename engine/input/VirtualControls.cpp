/*
 * Keeps one shared table from control path to 2D value, which writers change through a reference
 * and readers query by path.
 */
#include "engine/input/VirtualControls.h"

#include <unordered_map>

namespace Engine {

namespace {
// Node-based map: references to values survive later insertions.
std::unordered_map<std::string, glm::vec2>& Slots() {
    static std::unordered_map<std::string, glm::vec2> slots;
    return slots;
}
}  // namespace

glm::vec2& VirtualControls::Vector2(const std::string& path) { return Slots().try_emplace(path, glm::vec2(0.0f)).first->second; }

// Looks up without inserting, so polling an unknown path does not grow the table.
glm::vec2 VirtualControls::ReadVector2(const std::string& path) {
    auto it = Slots().find(path);
    return it == Slots().end() ? glm::vec2(0.0f) : it->second;
}

void VirtualControls::Reset() {
    for (auto& [path, value] : Slots()) value = glm::vec2(0.0f);
}

}  // namespace Engine
