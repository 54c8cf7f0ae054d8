/*
 * Turns one stored JSON record into the number of open levels and works out where a win leads.
 * Level names go through IndexOf first, so a scene outside the list is answered before the list is
 * indexed. UnlockedCount reads and checks the record afresh on each call, so IsUnlocked and
 * RecordWin can also set a damaged one aside. The wagons carried between levels are separate from
 * this: they stay in memory and are not part of the record.
 */
#include "game/Services/Campaign/Campaign.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"

namespace Orbelle::Dustwain::Services::Campaign {
namespace {

std::vector<Gameplay::Entities::Convoy::WagonType>& Carried() {
    static std::vector<Gameplay::Entities::Convoy::WagonType> wagons;
    return wagons;
}

/// Sets a damaged record aside so that nothing the player had is thrown away, and starts afresh.
void SetAside(const std::string& text, const char* why) {
    auto& store = Engine::PreferenceStore::Main();
    Engine::Log::Warning(std::string("the stored campaign progress ") + why + "; it is kept under " + Campaign::DamagedKey +
                         " and the campaign starts at Level1");
    store.SetString(Campaign::DamagedKey, text);
    // With the key gone, the next UnlockedCount takes its early return, so the same damage is not
    // reported twice.
    store.DeleteKey(Campaign::PrefsKey);
    store.Save();
}

}  // namespace

const std::vector<std::string>& Campaign::Levels() {
    static const std::vector<std::string> levels = {"Level1", "Level2", "Level3"};
    return levels;
}

int Campaign::IndexOf(const std::string& level) {
    const auto& levels = Levels();
    const auto found = std::find(levels.begin(), levels.end(), level);
    return found == levels.end() ? -1 : static_cast<int>(found - levels.begin());
}

int Campaign::UnlockedCount() {
    auto& store = Engine::PreferenceStore::Main();
    if (!store.HasKey(PrefsKey)) return 1;
    const std::string text = store.GetString(PrefsKey, "");
    CampaignProgress progress;
    if (text.empty() || !Engine::FromJsonText(text, progress)) {
        SetAside(text, "could not be read");
        return 1;
    }
    // With three levels, 1 to 3 pass; 0 or 4 is set aside even though the JSON itself was
    // readable.
    if (progress.unlockedLevels < 1 || progress.unlockedLevels > static_cast<int>(Levels().size())) {
        SetAside(text, "is out of range");
        return 1;
    }
    return progress.unlockedLevels;
}

bool Campaign::IsUnlocked(const std::string& level) {
    const int index = IndexOf(level);
    // The first test is needed because the -1 of an unknown scene would be below any count and
    // read as open.
    return index >= 0 && index < UnlockedCount();
}

std::string Campaign::NextLevel(const std::string& level) {
    const int index = IndexOf(level);
    if (index < 0) return {};
    const auto& levels = Levels();
    // Level1 (index 0) gives index 1, Level2; Level3 (index 2) gives min(3, 2) = 2, Level3 again.
    return levels[std::min<std::size_t>(static_cast<std::size_t>(index) + 1, levels.size() - 1)];
}

void Campaign::RecordWin(const std::string& level) {
    const int index = IndexOf(level);
    if (index < 0) return;
    // One is added because a count is one more than an index, another for the level being opened:
    // Level1 gives 2. Level3 would give 4 and is capped at 3, since UnlockedCount rejects a larger
    // number.
    const int unlocked = std::min(index + 2, static_cast<int>(Levels().size()));
    // Replaying an early level must not close later ones: with 3 open, a win of Level1 gives 2 and
    // nothing is written.
    if (unlocked <= UnlockedCount()) return;
    CampaignProgress progress;
    progress.unlockedLevels = unlocked;
    auto& store = Engine::PreferenceStore::Main();
    store.SetString(PrefsKey, Engine::ToJsonText(progress));
    store.Save();
}

std::string Campaign::DisplayName(const std::string& level) {
    const int index = IndexOf(level);
    return index < 0 ? level : "LEVEL " + std::to_string(index + 1);
}

const std::vector<Gameplay::Entities::Convoy::WagonType>& CampaignRun::CarriedWagons() { return Carried(); }

void CampaignRun::Carry(std::vector<Gameplay::Entities::Convoy::WagonType> wagons) { Carried() = std::move(wagons); }

void CampaignRun::Clear() { Carried().clear(); }

}  // namespace Orbelle::Dustwain::Services::Campaign
