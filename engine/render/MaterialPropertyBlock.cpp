/*
 * Turns property names into integer ids by hashing and keeps colour overrides in an unsorted list
 * searched from the front; SetColor overwrites an entry it finds, so an id occurs at most once.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

int Shader::PropertyToID(std::string_view name) {
    // FNV-1a, folded to a non-negative int so that ids print and compare plainly.
    std::uint32_t hash = 2166136261u;
    // Read as unsigned, so bytes above 127 hash the same whether plain char is signed or not.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash & 0x7FFFFFFFu);
}

int Shader::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}

int Shader::AddColorId() {
    static const int id = PropertyToID("_AddColor");
    return id;
}

void MaterialPropertyBlock::SetColor(int id, const Color& color) {
    for (auto& entry : m_colors)
        if (entry.first == id) {
            entry.second = color;
            return;
        }
    m_colors.emplace_back(id, color);
}

Color MaterialPropertyBlock::GetColor(int id, const Color& fallback) const {
    for (const auto& entry : m_colors)
        if (entry.first == id) return entry.second;
    return fallback;
}

bool MaterialPropertyBlock::HasColor(int id) const {
    for (const auto& entry : m_colors)
        if (entry.first == id) return true;
    return false;
}

}  // namespace Engine
