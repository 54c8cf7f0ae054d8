#pragma once
// Tessellation of rounded corners.
#include <cstdint>

namespace Kitwork::ProceduralPolygons {

struct VerticesSettings {
    /// Arc length, in local units, per segment of a rounded corner.
    float m_unitsPerVertexInRounds = 10.0f;
    /// The most segments one rounded corner may have.
    std::int32_t m_maxVerticesInRound = 32;

    /// Arc length per segment.
    float unitsPerVertexInRounds() const { return m_unitsPerVertexInRounds; }
    /// Sets the arc length per segment (no clamping).
    void SetUnitsPerVertexInRounds(float value) { m_unitsPerVertexInRounds = value; }
    /// The most segments per rounded corner.
    std::int32_t maxVerticesInRound() const { return m_maxVerticesInRound; }
    /// Sets the most segments per rounded corner (no clamping).
    void SetMaxVerticesInRound(std::int32_t value) { m_maxVerticesInRound = value; }

    /// 10 units per segment, at most 32 segments.
    static VerticesSettings DefaultValues() { return {}; }
    /// Both fields from the arguments.
    static VerticesSettings Custom(float unitsPerVertexInRounds, std::int32_t maxVerticesInRound) {
        return {unitsPerVertexInRounds, maxVerticesInRound};
    }

    /// Both fields exactly equal.
    bool Equals(const VerticesSettings& other) const {
        return m_unitsPerVertexInRounds == other.m_unitsPerVertexInRounds && m_maxVerticesInRound == other.m_maxVerticesInRound;
    }
    /// XOR of the two field hashes.
    std::int32_t GetHashCode() const;
    /// Units per segment >= 0, maximum segments >= 1.
    void Validate();
};

}  // namespace Kitwork::ProceduralPolygons
