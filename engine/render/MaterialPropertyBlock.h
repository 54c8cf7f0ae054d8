#pragma once
// Per-renderer overrides of material properties. A renderer's block is read, changed and written back
// (GetPropertyBlock / SetPropertyBlock) so that shared materials are never touched. The renderers
// understand two colour properties: "_Color", multiplied with what they draw, and "_AddColor", whose
// red, green and blue are added to it (hit flashes).
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Color.h"

namespace Engine {

/// Names of material properties turned into ids.
class Shader {
public:
    /// The id of a property name: a stable hash, the same for the same text in every run.
    static int PropertyToID(std::string_view name);
    /// The id of "_Color", the multiplied colour.
    static int ColorId();
    /// The id of "_AddColor", the added colour.
    static int AddColorId();
};

/// A small set of (property id, colour) overrides.
class MaterialPropertyBlock {
public:
    /// Sets a colour property.
    void SetColor(int id, const Color& color);
    /// Sets a colour property by name.
    void SetColor(std::string_view name, const Color& color) { SetColor(Shader::PropertyToID(name), color); }
    /// The colour of a property, or `fallback` when the block does not set it.
    Color GetColor(int id, const Color& fallback = Color::Clear()) const;
    /// True when the block sets the property.
    bool HasColor(int id) const;
    /// Removes every override.
    void Clear() { m_colors.clear(); }
    /// True when nothing is set.
    bool IsEmpty() const { return m_colors.empty(); }

private:
    std::vector<std::pair<int, Color>> m_colors;
};

}  // namespace Engine
