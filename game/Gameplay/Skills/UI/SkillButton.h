#pragma once
// One skill's on-screen button: a press activates the skill; the icon is tinted while active, and a
// cover over it shrinks from full to empty while the skill cools down.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "game/Gameplay/Skills/SkillId.h"
#include "engine/input/Key.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::Skills {
class Skill;
}

namespace Orbelle::Dustwain::Gameplay::Skills::UI {

class SkillButton : public Engine::Behaviour {
public:
    /// Which skill it shows.
    Skills::SkillId skillId = Skills::SkillId::None;
    /// The button pressed.
    Engine::Ref<Engine::Button> button;
    /// The skill's icon.
    Engine::Ref<Engine::Image> skillIconImage;
    /// The cover laid over the icon; its fill shows the remaining cooldown.
    Engine::Ref<Engine::Image> cooldownCoverImage;
    /// Icon tint while the skill is active.
    Engine::Color activeColor = Engine::Color::FromHex(0xFFD24A);
    /// The keyboard key that presses the button too (None: no key).
    Engine::Key key = Engine::Key::None;

    /// The skill shown, or null.
    Skills::Skill* Skill() const { return _skill; }

    /// Finds the skill through the level; without one the component disables itself.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Presses on the key; shrinks the cover while the skill cools down.
    void Update() override;

private:
    void OnClick();
    void OnSkillStateChanged(SkillState state);
    Skills::Skill* _skill = nullptr;  // owned by the level's SkillController, which outlives the buttons
};

}  // namespace Orbelle::Dustwain::Gameplay::Skills::UI
