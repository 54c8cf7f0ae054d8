#pragma once
// The convoy's way from its start to the finish on a slider, 0 to 1, refreshed every frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {
class ConvoyEntity;
}

namespace Orbelle::Dustwain::Gameplay::UI {

class ConvoyProgressDisplay : public Engine::Behaviour {
public:
    /// The slider that shows the progress (not meant to be dragged).
    Engine::Ref<Engine::Slider> slider;

    /// Takes the convoy from the level.
    void Start() override;
    /// Sets the slider to the convoy's progress.
    void Update() override;

private:
    Engine::Ref<Entities::Convoy::ConvoyEntity> _convoyEntity;
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
