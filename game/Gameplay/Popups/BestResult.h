#pragma once
// The player's best runs, kept in the preference store and shown on the win and lose popups: the
// furthest the convoy got (a fraction of the road) and the fastest win (game seconds). The level
// reports each run as it ends (BestResults::RecordRun, before it raises the end popup's request).
#include <string>

namespace Orbelle::Dustwain::Gameplay::Popups {

/// The best so far.
struct BestResult {
    float furthestProgress = 0.0f;  ///< 0..1 of the road
    float fastestWinSeconds = 0.0f; ///< 0: no win yet
    int runs = 0;                   ///< runs reported
    int wins = 0;                   ///< won runs among them

    template <class V>
    void VisitMembers(V& v) {
        v("furthestProgress", furthestProgress);
        v("fastestWinSeconds", fastestWinSeconds);
        v("runs", runs);
        v("wins", wins);
    }
};

/// What one run changed.
struct RunRecordOutcome {
    BestResult best;           ///< the record after the run
    bool newFurthest = false;  ///< the run went further than any before
    bool newFastest = false;   ///< the run was the fastest win
};

class BestResults {
public:
    /// The preference key (JSON of BestResult).
    static constexpr const char* PrefsKey = "Dustwain_BestResult";

    /// The stored record (defaults when none is stored or it cannot be read).
    static BestResult Load();
    /// Records a finished run: `progress` is clamped to 0..1 (a win counts as the whole road), and a win's
    /// game seconds compete for the fastest win. Non-finite or negative values are not records. Saved at once.
    static RunRecordOutcome RecordRun(bool won, float progress, float seconds);
    /// The record as the popups show it, e.g. "Best: 73% of the road · fastest win 2:05".
    static std::string Describe(const BestResult& best);
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
