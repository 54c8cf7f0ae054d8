#pragma once
// The experience bar under the level badge: its fill shows how far the experience has come towards the
// next level (full at the highest level). It reads the experience service each frame and touches the
// fill only when the value changed, so a quiet frame rebuilds nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kitwork::ProceduralPolygons {
class ProceduralPolygon;
}
namespace Orbelle::Dustwain::Services::Experience {
class ExperienceService;
}

namespace Orbelle::Dustwain::Gameplay::UI {

class ExperienceBarDisplay : public Engine::Behaviour {
public:
    /// The fill whose amount shows the progress (set on the object).
    Engine::Ref<Kitwork::ProceduralPolygons::ProceduralPolygon> fillImage;

    /// The progress shown, 0 to 1.
    float ShownProgress() const { return _shown; }

    /// Looks up the experience service.
    void Awake() override;
    /// Shows the progress now.
    void Start() override;
    /// Follows the progress.
    void Update() override;

private:
    void Show(float progress);
    Services::Experience::ExperienceService* _experienceService = nullptr;  // lives for the process
    float _shown = -1.0f;
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
