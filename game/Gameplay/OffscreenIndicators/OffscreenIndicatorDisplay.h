#pragma once
// One off-screen indicator: shown (faded in over 0.25 s) while its target is active, enabled and out of
// view, pointing from the camera rig toward the target and sliding along the border of the
// controller's placement rectangle; hidden (faded out) otherwise. Fades run on scaled time, so they
// stand still while a popup pauses the game. Its art is drawn by the polygon module: the pointer and
// the icon take the convoy's or the enemies' look.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InterfaceGroup.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators {

class OffscreenIndicatorController;
class OffscreenTarget;

/// Where an indicator sits for the direction `d` (a unit vector from the camera to the target) in a
/// placement rectangle of half sizes `extents`: L × (d.x, d.y), L the distance from the centre to the
/// border along (d.x, d.y) made unit length; nothing when there is no crossing (d has no planar part,
/// or the rectangle is empty).
std::optional<glm::vec2> IndicatorPosition(glm::vec3 d, glm::vec2 extents);

class OffscreenIndicatorDisplay : public Engine::Behaviour {
public:
    /// The seconds of a fade.
    static constexpr float FadeDuration = 0.25f;

    /// How the indicator looks for one kind of target.
    struct Look {
        std::uint32_t pointerColor;  ///< the arrow
        std::uint32_t iconColor;     ///< the badge inside it
        float iconRounding;          ///< 1: round badge, less: squarer
    };
    /// The enemies' look.
    static constexpr Look EnemyLook{0xC0392B, 0x3B1F14, 1.0f};
    /// The convoy's look.
    static constexpr Look ConvoyLook{0x2E86AB, 0xF4E3C1, 0.3f};

    /// Sets the parts: the group that fades, the pointer and the icon.
    void SetParts(Engine::InterfaceGroup* group, Kitwork::ProceduralPolygons::ProceduralPolygon* pointer,
                  Kitwork::ProceduralPolygons::ProceduralPolygon* icon);
    /// Stores controller and target, hides at once, and takes the target's look.
    void Initialize(OffscreenIndicatorController& offscreenIndicatorController, OffscreenTarget& offscreenTarget);
    /// Fades in if hidden.
    void Show();
    /// Fades out if shown.
    void Hide();
    /// Stops the running fade and fades the group alpha to `alpha`.
    void FadeAlpha(float alpha);
    /// Whether the indicator is shown.
    bool IsShown() const { return _isVisible; }
    /// The target it points at, or null.
    OffscreenTarget* Target() const;
    /// True when it wears the convoy's look.
    bool HasConvoyLook() const { return _convoyLook; }

    /// Follows the target.
    void Update() override;

private:
    Engine::Ref<Engine::InterfaceGroup> canvasGroup;
    Engine::Ref<Kitwork::ProceduralPolygons::ProceduralPolygon> pointerImage;
    Engine::Ref<Kitwork::ProceduralPolygons::ProceduralPolygon> iconImage;
    Engine::Ref<OffscreenIndicatorController> _offscreenIndicatorController;
    Engine::Ref<OffscreenTarget> _offscreenTarget;
    bool _isVisible = false;
    bool _convoyLook = false;
    Engine::Tween _tween;
};

}  // namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators
