#pragma once
// Short hints for a first run, each shown once and remembered in the preference store (a bit per hint
// under PrefsKey, committed at the end of the frame the hint shows in): how to ride (at the level's
// start), what the three skills do (when riders first come), and that pickups must be carried back to
// the wagons (when the cowboy first carries one or rides near one). One hint at a time, for
// HintSeconds of game time; they never take a touch or a click, so the joystick under them keeps working.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/Text.h"

namespace Engine {
class Transform;
}

namespace Orbelle::Dustwain::Gameplay::Level {
class LevelController;
class LevelRunRecord;
}  // namespace Orbelle::Dustwain::Gameplay::Level

namespace Orbelle::Dustwain::Gameplay::UI {

/// The hints, as bits of the stored value.
enum class Hint : std::int32_t { None = 0, Move = 1, Skills = 2, Pickups = 4 };

class FirstRunHints : public Engine::Behaviour {
public:
    /// The preference key (an integer: the bits of the hints already shown).
    static constexpr const char* PrefsKey = "Dustwain_HintsShown";
    /// How long a hint stays, game seconds.
    static constexpr float HintSeconds = 5.0f;
    /// How near a pickup brings the pickup hint, world units.
    static constexpr float PickupHintDistance = 7.0f;

    /// The hint's text.
    static const char* TextOf(Hint hint);
    /// True when the hint was shown in this or an earlier run.
    static bool WasShown(Hint hint);

    /// One text per hint (Move, Skills, Pickups), each written once: showing a hint turns its own on,
    /// so no text is laid out again while the game plays.
    Engine::Ref<Engine::Text> moveText, skillsText, pickupsText;
    Engine::Ref<Engine::InterfaceGroup> group;

    /// The hint on screen (None when none is).
    Hint Showing() const { return _showing; }

    void Start() override;
    void Update() override;

private:
    bool Wanted(Hint hint) const;
    void Show(Hint hint);
    Hint _showing = Hint::None;
    float _shownFor = 0.0f;
    std::int32_t _shown = 0;
    Level::LevelController* _level = nullptr;
    Level::LevelRunRecord* _record = nullptr;
};

/// Builds the hint box (hidden) under `canvas`, inside the safe area.
FirstRunHints* BuildFirstRunHints(Engine::Transform& canvas);

}  // namespace Orbelle::Dustwain::Gameplay::UI
