#pragma once
// The module's own consent popups and their canvas, registered as object templates under the names
// below (the shipped "User Consent/Settings" names them; a game may register its own instead).
//
// Both popups open with the same animation (the backdrop fades in, the panel grows from 85 % with a
// slight overshoot, on real time so a paused game does not hold it). Pressing a button remembers the
// answer and plays that animation backwards from its end; when it has played, the popup calls Close
// with the remembered answer. Buttons do nothing after the first press.
#include "engine/tween/Tween.h"
#include "packages/user-consent/Runtime/Scripts/AUserConsentPopup.h"

namespace Engine {
class Button;
class InterfaceGroup;
class Transform;
}  // namespace Engine

namespace Kitwork::UserConsent {

class ConsentPopups {
public:
    /// The canvas template: a screen-space canvas drawn above the game's interface.
    static constexpr const char* CANVAS_TEMPLATE = "User Consent/Canvas";
    /// The legal-terms popup template (one accept button).
    static constexpr const char* LEGAL_TERMS_TEMPLATE = "User Consent/Legal Terms Popup";
    /// The personalised-ads popup template (accept, deny, cancel).
    static constexpr const char* PERSONALIZED_ADS_TEMPLATE = "User Consent/Personalized Ads Popup";
    /// Seconds the opening animation takes.
    static constexpr float ANIMATION_SECONDS = 0.3f;

    /// Registers the three templates (again: replaces their builders).
    static void RegisterTemplates();
};

/// The shared behaviour of the module's popups: the opening animation, and closing through it.
class AnimatedConsentPopup : public AUserConsentPopup {
public:
    /// Starts the opening animation.
    void Start() override;
    /// Remembers `answer` and plays the opening animation backwards, then closes with it. Only the
    /// first call counts.
    void Choose(EConsent answer);
    /// True once a button was pressed.
    bool HasChosen() const { return m_chosen; }
    /// The panel the animation scales, and the group it fades (set by the template).
    void SetAnimated(Engine::Transform* panel, Engine::InterfaceGroup* group);
    /// Adds a button that answers `answer`.
    void AddAnswerButton(Engine::Button& button, EConsent answer);

private:
    void ApplyAnimation(float progress);
    Engine::Transform* m_panel = nullptr;
    Engine::InterfaceGroup* m_group = nullptr;
    Engine::Tween m_animation;
    float m_progress = 0.0f;
    bool m_chosen = false;
    EConsent m_answer = EConsent::CANCEL;
};

/// The legal-terms popup: one accept button.
class LegalTermsPopup final : public AnimatedConsentPopup {};
/// The personalised-ads popup: accept, deny and cancel.
class PersonalizedAdsPopup final : public AnimatedConsentPopup {};

}  // namespace Kitwork::UserConsent
