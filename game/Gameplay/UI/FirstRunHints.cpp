/*
 * Decides when each first-run hint appears and builds the box that holds them. Update runs a small
 * state machine: while a hint is up it only counts time, and otherwise it shows the first hint
 * that Wanted accepts. Show switches the texts and records the hint both in _shown and in the
 * preference store. BuildFirstRunHints creates the three texts and hands them over before Start
 * hides them.
 */
#include "game/Gameplay/UI/FirstRunHints.h"

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyPickupController.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Gameplay/UI/InterfaceKit.h"

namespace Orbelle::Dustwain::Gameplay::UI {

const char* FirstRunHints::TextOf(Hint hint) {
    switch (hint) {
        case Hint::Move: return "Drag in the lower half of the screen (or W A S D) to ride. You shoot by yourself.";
        case Hint::Skills: return "Skills: 1 Frenzy shoots faster, 2 Slowdown slows the convoy, 3 Accelerate speeds it up.";
        case Hint::Pickups: return "Pick up coins and repair kits, then ride back to the wagons to deliver them.";
        case Hint::None: break;
    }
    return "";
}

bool FirstRunHints::WasShown(Hint hint) {
    return (Engine::PreferenceStore::Main().GetInt(PrefsKey, 0) & static_cast<std::int32_t>(hint)) != 0;
}

void FirstRunHints::Start() {
    // The stored bits are read once here; Wanted then tests this copy each frame instead of asking
    // the store.
    _shown = Engine::PreferenceStore::Main().GetInt(PrefsKey, 0);
    _level = Common::ServiceLocator::Get<Level::LevelController>();
    _record = Common::ServiceLocator::Get<Level::LevelRunRecord>();
    if (group) group->SetAlpha(0.0f);
    for (const auto& t : {moveText, skillsText, pickupsText})
        if (Engine::Text* text = t.Get()) text->SetEnabled(false);
}

bool FirstRunHints::Wanted(Hint hint) const {
    if (_shown & static_cast<std::int32_t>(hint)) return false;
    switch (hint) {
        case Hint::Move: return true;
        case Hint::Skills: return _level && _level->EnemyCount().Value() > 0;
        case Hint::Pickups: {
            const auto* cowboy = _level ? _level->CowboyEntity() : nullptr;
            if (!cowboy) return false;
            const auto* stack = cowboy->GetComponent<Entities::Cowboy::CowboyPickupController>();
            // A carried pickup is reason enough for the hint, so the distance search below runs
            // only while the cowboy carries none.
            if (stack && stack->PickupCount() > 0) return true;
            const glm::vec2 at(cowboy->GetTransform().Position());
            // A handle may no longer lead to a pickup, and an inactive pickup is not on the field;
            // both are passed over.
            if (_record)
                for (const auto& handle : _record->pickups)
                    if (const auto* pickup = handle.Get(); pickup && pickup->GetSceneObject().ActiveInHierarchy() &&
                                                          glm::length(glm::vec2(pickup->GetTransform().Position()) - at) < PickupHintDistance)
                        return true;
            return false;
        }
        case Hint::None: break;
    }
    return false;
}

// Hint::None matches none of the texts, so passing it turns them all off, hides the group and
// returns before anything is stored.
void FirstRunHints::Show(Hint hint) {
    _showing = hint;
    _shownFor = 0.0f;
    if (moveText) moveText->SetEnabled(hint == Hint::Move);
    if (skillsText) skillsText->SetEnabled(hint == Hint::Skills);
    if (pickupsText) pickupsText->SetEnabled(hint == Hint::Pickups);
    if (group) group->SetAlpha(hint == Hint::None ? 0.0f : 1.0f);
    if (hint == Hint::None) return;
    _shown |= static_cast<std::int32_t>(hint);
    auto& store = Engine::PreferenceStore::Main();
    // The bit is merged into the value as stored now: with Move (1) stored, showing Skills (2)
    // writes 3.
    store.SetInt(PrefsKey, store.GetInt(PrefsKey, 0) | static_cast<std::int32_t>(hint));
    // Committed with the frame's other changes; a frame never waits for the disk over a hint.
    store.RequestSave();
}

void FirstRunHints::Update() {
    if (_showing != Hint::None) {
        _shownFor += Engine::Time::DeltaTime();
        if (_shownFor >= HintSeconds) Show(Hint::None);
        // The frame that closes a hint ends here too, so the next one appears a frame later at the
        // earliest.
        return;
    }
    // All three bits make 1 | 2 | 4 = 7; from then on the conditions are no longer checked.
    if (_shown == (static_cast<std::int32_t>(Hint::Move) | static_cast<std::int32_t>(Hint::Skills) | static_cast<std::int32_t>(Hint::Pickups)))
        return;
    // The order is the priority when several hints are wanted in the same frame.
    for (Hint hint : {Hint::Move, Hint::Skills, Hint::Pickups})
        if (Wanted(hint)) {
            Show(hint);
            return;
        }
}

FirstRunHints* BuildFirstRunHints(Engine::Transform& canvas) {
    using namespace Kitwork::ProceduralPolygons;
    Engine::Transform& area = Kit::SafeArea("Hints Safe Area", canvas)->GetTransform();
    Engine::SceneObject* box = Kit::Element("First Run Hint", area, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -350}, {960, 170});
    auto* group = box->AddComponent<Engine::InterfaceGroup>();
    group->SetBlocksRaycasts(false);
    group->SetAlpha(0.0f);
    auto* pill = Kit::HudPill(*box);
    pill->SetRaycastTarget(false);
    // The three labels share one place and size, which works because Show enables at most one.
    auto text = [&](Hint hint) {
        Engine::Text* label = Kit::Label(box->GetTransform(), "Hint Text", FirstRunHints::TextOf(hint), {0, 0}, {900, 150}, Kit::BodyText, Kit::HudInk);
        label->SetWrapping(true);
        label->SetRaycastTarget(false);
        return label;
    };
    auto* hints = box->AddComponent<FirstRunHints>();
    hints->moveText = text(Hint::Move);
    hints->skillsText = text(Hint::Skills);
    hints->pickupsText = text(Hint::Pickups);
    hints->group = group;
    return hints;
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
