// The off-screen indicator controller, its targets and their indicators.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenIndicatorController.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenIndicatorDisplay.h"
#include "game/Gameplay/OffscreenIndicators/OffscreenTarget.h"

namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators {

using Orbelle::Common::ServiceLocator;
using namespace Kitwork::ProceduralPolygons;

// --- OffscreenTarget ---------------------------------------------------------------------------------

bool OffscreenTarget::IsVisible() const {
    // Without a renderer the answer is false, which the display reads as out of view, so the
    // indicator stays up for as long as such a target is active and enabled.
    const Engine::Renderer* renderer = _renderer.Get();
    return renderer && renderer->IsVisible();
}

void OffscreenTarget::Awake() {
    _renderer = GetComponent<Engine::Renderer>();
    // Tested every frame from the start, drawn or not: the indicator reads it each frame.
    if (Engine::Renderer* renderer = _renderer.Get()) renderer->WatchVisibility();
    // Looked up once, so the controller has to be in the registry before this runs. With a null
    // result, OnEnable and OnDisable do nothing and the target gets no indicator.
    _offscreenIndicatorController = ServiceLocator::Get<OffscreenIndicatorController>();
}

void OffscreenTarget::OnEnable() {
    if (auto* controller = _offscreenIndicatorController.Get()) controller->Register(*this);
}

void OffscreenTarget::OnDisable() {
    if (auto* controller = _offscreenIndicatorController.Get()) controller->UnRegister(*this);
}

// --- OffscreenIndicatorController ----------------------------------------------------------------------

void OffscreenIndicatorController::Register(OffscreenTarget& offscreenTarget) {
    const Engine::Ref<OffscreenTarget> target(&offscreenTarget);
    // A target already in the list returns here, before a second indicator is made for it.
    if (std::find(_offscreenTargets.begin(), _offscreenTargets.end(), target) != _offscreenTargets.end()) return;
    _offscreenTargets.push_back(target);
    const Engine::ObjectTemplate* indicatorTemplate = offscreenIndicatorDisplayTemplate.Get();
    // The target is already listed at this point, so without a template it stays registered and
    // only lacks its indicator.
    if (!indicatorTemplate) {
        Engine::Log::Error("OffscreenIndicatorController: no indicator template; " + offscreenTarget.Name() + " gets no indicator");
        return;
    }
    Engine::SceneObject& indicator = Engine::Instantiate(*indicatorTemplate, &GetTransform());
    if (auto* display = indicator.GetComponent<OffscreenIndicatorDisplay>()) display->Initialize(*this, offscreenTarget);
}

void OffscreenIndicatorController::UnRegister(OffscreenTarget& offscreenTarget) {
    const Engine::Ref<OffscreenTarget> target(&offscreenTarget);
    std::erase(_offscreenTargets, target);
}

void OffscreenIndicatorController::Awake() { ServiceLocator::Add<OffscreenIndicatorController>(this); }

void OffscreenIndicatorController::Start() { RefreshBounds(); }

void OffscreenIndicatorController::Update() { RefreshBounds(); }

// Run each frame so the bounds follow a rectangle that changes size. `distance` alters the whole
// width and height, half of it on each side: 800 by 600 with a distance of -100 gives half sizes
// 350 and 250. Without a rectangle the size counts as zero.
void OffscreenIndicatorController::RefreshBounds() {
    const Engine::InterfaceRect* rect = rectTransform.Get();
    const glm::vec2 size = rect ? glm::vec2(rect->Width(), rect->Height()) : glm::vec2(0.0f);
    _bounds.center = glm::vec3(0.0f);
    // A rectangle shrunk past nothing stays empty: a negative half size would put indicators on the
    // side away from their targets.
    _bounds.extents = glm::vec3(std::max(0.0f, size.x / 2.0f + distance / 2.0f), std::max(0.0f, size.y / 2.0f + distance / 2.0f), 0.0f);
}

void OffscreenIndicatorController::OnDestroy() {
    // Removes the entry only while it is still this controller, so another one registered since
    // then keeps its place.
    if (ServiceLocator::Get<OffscreenIndicatorController>() == this) ServiceLocator::Remove<OffscreenIndicatorController>();
}

// --- OffscreenIndicatorDisplay ---------------------------------------------------------------------------

std::optional<glm::vec2> IndicatorPosition(glm::vec3 d, glm::vec2 extents) {
    const glm::vec2 planar(d.x, d.y);
    const float length = glm::length(planar);
    if (length <= 0.00001f || extents.x <= 0.0f || extents.y <= 0.0f) return std::nullopt;
    const glm::vec2 u = planar / length;
    // Each axis gives the length along `u` at which the line meets that pair of borders, and the
    // nearer crossing wins. For extents (4, 3) and d (0.6, 0.8, 0) the lengths are 6.67 and 3.75,
    // so the result is (2.25, 3), on the top edge. An axis without a component is skipped, as it
    // would divide by zero.
    float distanceToBorder = std::numeric_limits<float>::infinity();
    if (std::abs(u.x) > 0.0f) distanceToBorder = std::min(distanceToBorder, extents.x / std::abs(u.x));
    if (std::abs(u.y) > 0.0f) distanceToBorder = std::min(distanceToBorder, extents.y / std::abs(u.y));
    // `planar` keeps its own length here, so a direction with a z part lands nearer the centre:
    // (0.6, 0, 0.8) with extents (4, 3) gives (2.4, 0).
    return distanceToBorder * planar;
}

void OffscreenIndicatorDisplay::SetParts(Engine::InterfaceGroup* group, ProceduralPolygon* pointer, ProceduralPolygon* icon) {
    canvasGroup = group;
    pointerImage = pointer;
    iconImage = icon;
}

// Alpha and flag are set directly, so nothing fades here and the next Update decides whether to
// show. SetParts has to come first, since a missing part is skipped. The look is read once: a
// later SetIsConvoy on the target does not recolour the indicator.
void OffscreenIndicatorDisplay::Initialize(OffscreenIndicatorController& offscreenIndicatorController, OffscreenTarget& offscreenTarget) {
    _offscreenIndicatorController = &offscreenIndicatorController;
    _offscreenTarget = &offscreenTarget;
    if (auto* group = canvasGroup.Get()) group->SetAlpha(0.0f);
    _isVisible = false;
    _convoyLook = offscreenTarget.IsConvoy();
    const Look& look = _convoyLook ? ConvoyLook : EnemyLook;
    if (auto* pointer = pointerImage.Get()) pointer->SetBodySettings(BodySettings::Colored(Engine::Color::FromHex(look.pointerColor)));
    if (auto* icon = iconImage.Get()) {
        icon->SetBodySettings(BodySettings::Colored(Engine::Color::FromHex(look.iconColor)));
        std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
        for (Corner& corner : corners) {
            corner.value = look.iconRounding;
            corner.isPercentValue = true;
        }
        icon->SetCorners(std::move(corners));
    }
}

OffscreenTarget* OffscreenIndicatorDisplay::Target() const { return _offscreenTarget.Get(); }

void OffscreenIndicatorDisplay::Show() {
    // Update calls this every frame while the target is out of view. The flag turns when the fade
    // starts, not when it ends, so one fade runs through instead of being restarted each frame.
    if (_isVisible) return;
    _isVisible = true;
    FadeAlpha(1.0f);
}

void OffscreenIndicatorDisplay::Hide() {
    if (!_isVisible) return;
    _isVisible = false;
    FadeAlpha(0.0f);
}

void OffscreenIndicatorDisplay::FadeAlpha(float alpha) {
    // The old fade ends first, so two fades never pull the alpha in opposite directions.
    _tween.Stop();
    Engine::InterfaceGroup* group = canvasGroup.Get();
    if (!group) return;
    Engine::Ref<Engine::InterfaceGroup> target(group);
    // The fade sets out from the current alpha, so a hide that interrupts a show at 0.4 goes from
    // 0.4 to 0 without a jump, still over the full duration. The lambdas hold a Ref and test it,
    // because the group may be gone before the fade ends.
    _tween = Engine::Tween::To(
        target, [target] { return target ? target->Alpha() : 0.0f; },
        [target](float value) {
            if (auto* g = target.Get()) g->SetAlpha(value);
        },
        alpha, FadeDuration, Engine::Ease::Default);
}

void OffscreenIndicatorDisplay::Update() {
    OffscreenTarget* target = _offscreenTarget.Get();
    // Polled rather than signalled, so a target that is gone, deactivated or disabled leads to
    // Hide just like one that came into view.
    const bool wanted = target && target->GetSceneObject().ActiveInHierarchy() && target->IsEnabled() && !target->IsVisible();
    if (!wanted) {
        Hide();
        return;
    }
    Show();
    const OffscreenIndicatorController* controller = _offscreenIndicatorController.Get();
    const Engine::Transform* rig = controller ? controller->CameraRig() : nullptr;
    // Without a rig the indicator is still shown, but keeps its last angle and place.
    if (!rig) return;
    const glm::vec3 offset = target->GetTransform().Position() - rig->Position();
    const float length = glm::length(offset);
    // A target at the rig's own position has no direction; the zero vector makes the two steps
    // below leave the transform alone.
    const glm::vec3 d = length > 0.00001f ? offset / length : glm::vec3(0.0f);
    // The up axis along (d.x, d.y): the angle of that direction measured from +y, counter-clockwise.
    if (d.x != 0.0f || d.y != 0.0f) GetTransform().SetLocalAngle(glm::degrees(std::atan2(-d.x, d.y)));
    const glm::vec2 extents(controller->Bounds().extents);
    if (const std::optional<glm::vec2> position = IndicatorPosition(d, extents)) {
        const glm::vec3 local = GetTransform().LocalPosition();
        GetTransform().SetLocalPosition({position->x, position->y, local.z});
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::OffscreenIndicators
