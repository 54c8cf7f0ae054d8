#pragma once
// The base of the procedural polygon's style assets and of their stylizer components.
#include <concepts>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "packages/stylizer/Runtime/AStyle.h"
#include "packages/stylizer/Runtime/AStylizer.h"

namespace Kitwork::ProceduralPolygons {

/// A style asset that knows how to apply itself to a procedural polygon.
class AProceduralPolygonStyle : public Kitwork::Stylizer::AStyle {
public:
    /// Applies this style to `polygon`.
    virtual void ApplyTo(ProceduralPolygon& polygon) const = 0;
};

/// A stylizer whose target is a procedural polygon.
template <class T>
    requires std::derived_from<T, AProceduralPolygonStyle>
class AProceduralPolygonStylizer : public Kitwork::Stylizer::AStylizer<T> {
public:
    /// The target graphic, or null.
    ProceduralPolygon* proceduralPolygon() const { return m_proceduralPolygon.Get(); }
    /// Sets the target graphic; a style assigned before the target is applied now.
    void SetProceduralPolygon(ProceduralPolygon* polygon) {
        m_proceduralPolygon = polygon;
        this->OnTargetChanged();
    }

    /// True while the target graphic is alive.
    bool HasTarget() const override { return m_proceduralPolygon.Get() != nullptr; }
    /// Applies the style to the target; called without a live target (directly, not through SetStyle)
    /// nothing changes and an error is logged.
    void ApplyStyle() override {
        ProceduralPolygon* polygon = m_proceduralPolygon.Get();
        if (!polygon) {
            Engine::Log::Error("Stylizer on '" + this->Name() + "' has no procedural polygon to style");
            return;
        }
        if (this->m_style) this->m_style->ApplyTo(*polygon);
    }

protected:
    /// The target graphic (serialized).
    Engine::Ref<ProceduralPolygon> m_proceduralPolygon;
};

}  // namespace Kitwork::ProceduralPolygons
