/*
 * Keeps the best-run record as JSON text under one preference key and turns it into a line for
 * display. Recording a run loads the record, updates it and writes it back, so nothing is cached
 * between calls. A stored record that fails to parse or breaks the range rules is replaced by
 * defaults, and the next recorded run overwrites it.
 */
#include "game/Gameplay/Popups/BestResult.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"

namespace Orbelle::Dustwain::Gameplay::Popups {
namespace {

bool Sound(const BestResult& b) {
    return std::isfinite(b.furthestProgress) && b.furthestProgress >= 0.0f && b.furthestProgress <= 1.0f &&
           std::isfinite(b.fastestWinSeconds) && b.fastestWinSeconds >= 0.0f && b.runs >= 0 && b.wins >= 0 && b.wins <= b.runs;
}

}  // namespace

BestResult BestResults::Load() {
    const std::string text = Engine::PreferenceStore::Main().GetString(PrefsKey, "");
    if (text.empty()) return {};
    BestResult best;
    if (!Engine::FromJsonText(text, best)) {
        Engine::Log::Warning("the stored best result could not be read and starts afresh");
        return {};
    }
    if (!Sound(best)) {
        Engine::Log::Warning("the stored best result is out of range and starts afresh");
        return {};
    }
    return best;
}

RunRecordOutcome BestResults::RecordRun(bool won, float progress, float seconds) {
    RunRecordOutcome outcome;
    // An alias into the outcome, so every change below also reaches the caller.
    BestResult& best = outcome.best = Load();
    ++best.runs;
    if (won) ++best.wins;
    // Set before the finite check, so a win counts as the whole road even when its progress is not
    // a number.
    if (won) progress = 1.0f;
    if (std::isfinite(progress)) {
        progress = std::clamp(progress, 0.0f, 1.0f);
        if (progress > best.furthestProgress) {
            best.furthestProgress = progress;
            outcome.newFurthest = true;
        }
    }
    // Zero stands for no win yet, so the first valid time is taken; after that only a strictly
    // shorter one counts.
    if (won && std::isfinite(seconds) && seconds > 0.0f && (best.fastestWinSeconds == 0.0f || seconds < best.fastestWinSeconds)) {
        best.fastestWinSeconds = seconds;
        outcome.newFastest = true;
    }
    auto& store = Engine::PreferenceStore::Main();
    store.SetString(PrefsKey, Engine::ToJsonText(best));
    store.RequestSave();
    return outcome;
}

std::string BestResults::Describe(const BestResult& best) {
    if (best.runs == 0) return "First run: no best yet";
    // Rounds down, so 99.9 shows as 99; the small addition lifts 72.99995 to 73 when float error
    // left it just short.
    std::string text = "Best: " + std::to_string(static_cast<int>(std::floor(best.furthestProgress * 100.0f + 1e-4f))) + "% of the road";
    if (best.fastestWinSeconds > 0.0f) {
        // Rounded before the split into minutes, so 119.6 seconds reads 2:00 and not 1:60.
        const int total = static_cast<int>(std::lround(best.fastestWinSeconds));
        const int seconds = total % 60;
        text += " \xC2\xB7 fastest win " + std::to_string(total / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
    }
    return text;
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
