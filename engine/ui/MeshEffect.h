#pragma once
// A component that edits the vertex stream of the graphic on the same scene object after the graphic
// filled it. Effects run in the order they were added. Enabling or disabling one marks the graphic's
// geometry dirty.
#include "engine/core/Behaviour.h"
#include "engine/ui/VertexStream.h"

namespace Engine {

class Graphic;

class MeshEffect : public Behaviour {
public:
    /// Edits the stream the graphic just filled.
    virtual void ModifyMesh(VertexStream& stream) = 0;

    /// Marks the graphic's geometry dirty so the effect takes part in the next rebuild.
    void OnEnable() override;
    /// Marks the graphic's geometry dirty so the effect leaves the next rebuild.
    void OnDisable() override;
    /// The graphic on the same scene object, or null.
    Graphic* TargetGraphic() const;
};

}  // namespace Engine
