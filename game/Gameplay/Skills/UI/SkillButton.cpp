/*
 * Ties one skill to a button, a key and two images. Awake looks up the skill, then OnEnable
 * subscribes to clicks and binds to the skill's state. State changes switch the look in
 * OnSkillStateChanged, while Update moves the cover's fill between them. Clicks and key presses
 * both end in TryActivate, so the skill itself decides whether a press counts.
 */
#include "game/Gameplay/Skills/UI/SkillButton.h"

#include "engine/core/Delegate.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Skills/Skill.h"
#include "game/Gameplay/Skills/SkillController.h"

namespace Orbelle::Dustwain::Gameplay::Skills::UI {

void SkillButton::Awake() {
    auto* level = Common::ServiceLocator::Get<Level::LevelController>();
    Skills::SkillController* controller = level ? level->SkillController() : nullptr;
    if (!controller || !controller->TryGetSkill(skillId, _skill)) {
        _skill = nullptr;
        SetEnabled(false);
    }
}

void SkillButton::OnEnable() {
    // Without a skill nothing was subscribed, so OnDisable has the same guard.
    if (!_skill) return;
    if (auto* b = button.Get()) b->OnClick.Add(Engine::MakeDelegate(this, &SkillButton::OnClick));
    _skill->CurrentSkillState().Bind(Engine::Delegate<void(SkillState)>(this, &SkillButton::OnSkillStateChanged), true);
}

void SkillButton::OnDisable() {
    if (!_skill) return;
    if (auto* b = button.Get()) b->OnClick.Remove(Engine::MakeDelegate(this, &SkillButton::OnClick));
    _skill->CurrentSkillState().UnBind(Engine::Delegate<void(SkillState)>(this, &SkillButton::OnSkillStateChanged));
}

void SkillButton::Update() {
    // Stands before the cooldown check, which returns early in Idle, the state in which a press
    // matters. The key bypasses the button's interactable flag, but TryActivate ignores presses
    // outside Idle.
    if (key != Engine::Key::None && Engine::Input::GetKeyDown(key)) OnClick();
    if (!_skill || _skill->CurrentSkillState().Value() != SkillState::OnCooldown) return;
    if (auto* cover = cooldownCoverImage.Get()) cover->SetFillAmount(_skill->GetRemainingNormalizedCooldown());
}

void SkillButton::OnClick() {
    if (_skill) _skill->TryActivate();
}

void SkillButton::OnSkillStateChanged(SkillState state) {
    auto* cover = cooldownCoverImage.Get();
    auto* icon = skillIconImage.Get();
    auto* b = button.Get();
    switch (state) {
        case SkillState::Active:
            if (cover) cover->SetEnabled(false);
            if (b) b->SetInteractable(false);
            if (icon) icon->SetColor(activeColor);
            break;
        // The button's interactable flag is not touched here: switched off by Active, it stays off
        // until Idle.
        case SkillState::OnCooldown:
            if (cover) {
                // The fill is reset before the cover is shown, because it still holds the nearly
                // empty value the last cooldown ended with.
                cover->SetFillAmount(1.0f);
                cover->SetEnabled(true);
            }
            if (icon) icon->SetColor(Engine::Color::White());
            break;
        case SkillState::Idle:
            if (cover) cover->SetEnabled(false);
            if (b) b->SetInteractable(true);
            if (icon) icon->SetColor(Engine::Color::White());
            break;
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::Skills::UI
