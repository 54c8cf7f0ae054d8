/*
 * Reports the running program's state to the page as JSON or plain text. StatusJson gathers
 * engine, storage, outbox and run state into one object, while two C functions exported to
 * JavaScript look up a single preference or the places of a label. Perk cards and found labels
 * both go through CssRect, so their rectangles share one coordinate system. The exported functions
 * each return a pointer into their own static string, which the next call to the same function
 * overwrites, so the caller has to copy the text first.
 */
#include "web/WebStatus.h"

#include <emscripten.h>

#include <string>

#include "game/Run/RunSummary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Text.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Popups/LevelUp/LevelUpPopup.h"
#include "game/Gameplay/Popups/LevelUp/PerkDisplay.h"
#include "game/Services/Perks/PerkId.h"
#include "game/Services/Settings/PerkSettings.h"
#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"

namespace Dustwain::Web {
namespace {

/// An interface rectangle in CSS pixels from the page's top left, from its corners in drawn pixels
/// (an overlay canvas's world space, from the bottom left).
Engine::Json CssRect(const Engine::InterfaceRect& rect) {
    double cssWidth = 0, cssHeight = 0;
    Engine::BrowserPage::CanvasCssSize("#canvas", cssWidth, cssHeight);
    // Drawn pixels per CSS pixel: a canvas drawn 1600 wide and shown at 800 gives 2, so a corner
    // at x 400 lands at CSS 200. A canvas reporting no size falls back to 1 instead of dividing by
    // zero.
    const double scaleX = cssWidth > 0 ? Engine::Screen::Width() / cssWidth : 1.0;
    const double scaleY = cssHeight > 0 ? Engine::Screen::Height() / cssHeight : 1.0;
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    const double left = corners[0].x / scaleX, right = corners[2].x / scaleX;
    // World y grows upwards and CSS y downwards, so the upper corner gives the top: with height
    // 1200, scale 2 and corner y 1000, top is (1200 - 1000) / 2 = 100.
    const double top = (Engine::Screen::Height() - corners[2].y) / scaleY, bottom = (Engine::Screen::Height() - corners[0].y) / scaleY;
    return {{"x", left}, {"y", top}, {"width", right - left}, {"height", bottom - top}};
}

/// The visible perk cards, in CSS pixels from the page's top left, with their perk.
Engine::Json PerkCards() {
    Engine::Json cards = Engine::Json::array();
    // No record means no level is running; that and a hidden popup both give an empty array, not
    // an error.
    const auto* record = Orbelle::Common::ServiceLocator::Get<Orbelle::Dustwain::Gameplay::Level::LevelRunRecord>();
    const auto* popup = record ? record->gameInterface.levelUpPopup : nullptr;
    if (!popup || !popup->GetSceneObject().ActiveInHierarchy()) return cards;
    for (const auto& display : popup->PerkDisplayCollection()) {
        const auto* card = display.Get();
        // Hidden cards are skipped without a placeholder, so an entry's index need not match its
        // place in the popup's collection.
        if (!card || !card->GetSceneObject().ActiveInHierarchy()) continue;
        const auto* rect = card->GetComponent<Engine::InterfaceRect>();
        if (!rect) continue;
        Engine::Json entry = CssRect(*rect);
        const auto* perk = card->PerkSettingsData();
        entry["perk"] = perk ? std::string(Engine::ToString(perk->PerkId())) : std::string();
        cards.push_back(std::move(entry));
    }
    return cards;
}

}  // namespace

Engine::Json StatusJson(std::int64_t frames, bool playing, const WebFrameTimes& frameTimes) {
    Engine::Json status = Engine::Json::object();
    status["frames"] = frames;
    status["playing"] = playing;
    status["storageIdle"] = Engine::BrowserStorage::Idle();
    status["storageSaves"] = Engine::BrowserStorage::SavesCompleted();
    status["outboxIdle"] = Kitwork::Analytics::OutboxUploader::Idle();
    status["outboxSent"] = Kitwork::Analytics::OutboxUploader::LinesSent();
    status["screen"] = {Engine::Screen::Width(), Engine::Screen::Height()};
    const Engine::PixelRect& safe = Engine::Screen::SafeArea();
    status["safeArea"] = {safe.x, safe.y, safe.width, safe.height};
    const bool inLevel = Orbelle::Common::ServiceLocator::Get<Orbelle::Dustwain::Gameplay::Level::LevelRunRecord>() != nullptr;
    // The summary arrives as text and is parsed so that it nests as an object rather than a quoted
    // string. Outside a level it is not requested, and "run" is null.
    status["run"] = inLevel ? Engine::Json::parse(Orbelle::Dustwain::Run::RunSummaryJson(frames)) : Engine::Json();
    status["perkCards"] = PerkCards();
    status["frameTimes"] = frameTimes.Summary();
    return status;
}

}  // namespace Dustwain::Web

extern "C" {

/// A stored preference as text (integers and floats as their numbers), or "" when absent.
EMSCRIPTEN_KEEPALIVE const char* dustwain_preference(const char* key) {
    // Static so that the returned pointer outlives the call.
    static std::string text;
    const Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    text = store.GetString(key, "");
    // An empty string under a key that exists is taken as a sign of a number. INT32_MIN, passed as
    // the default, marks "no integer", and the value is then read as a float.
    if (text.empty() && store.HasKey(key)) {
        const std::int32_t number = store.GetInt(key, INT32_MIN);
        text = number != INT32_MIN ? std::to_string(number) : Engine::Json(store.GetFloat(key)).dump();
    }
    return text.c_str();
}

/// Where the visible interface texts reading exactly `text` are (the rectangles of their objects),
/// as JSON text: how a test finds a button to tap by its label.
EMSCRIPTEN_KEEPALIVE const char* dustwain_find_text(const char* text) {
    static std::string found;
    Engine::Json rects = Engine::Json::array();
    Engine::World& world = Engine::World::Instance();
    // The active scene's matches come first, then those of the persistent scene.
    for (Engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (int i = 0; i < scene->RootCount(); ++i) {
            std::vector<Engine::Text*> texts;
            scene->GetRoot(i).GetComponentsInChildren(texts);
            for (const Engine::Text* label : texts) {
                // Markup tags are stripped before comparing, so a styled label matches by its
                // plain wording. The comparison is exact, including case and spaces.
                if (Engine::RichText::StripTags(label->GetText()) != text) continue;
                if (const auto* rect = label->GetComponent<Engine::InterfaceRect>()) rects.push_back(Dustwain::Web::CssRect(*rect));
            }
        }
    }
    // Labels sharing the wording each add a rectangle; no match gives "[]".
    found = rects.dump();
    return found.c_str();
}

}  // extern "C"
