#pragma once
// The level curve.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// Experience needed per level; read-only once loaded.
class ExperienceSettingsData {
public:
    /// Entry k (from 1) is the experience needed to rise from level k - 1 to level k; entry 0 is never
    /// read; the highest level is the entry count - 1. Never empty once loaded.
    const std::vector<std::int32_t>& LevelExperience() const { return levelExperience; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("levelExperience", levelExperience);
    }
    /// An empty curve has no level for the player to be at.
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (levelExperience.empty()) reader.Fail("levelExperience", "the level curve needs at least one entry");
        // Every step up costs some experience: a step of 0 or less would pass levels for nothing.
        for (std::size_t k = 1; k < levelExperience.size(); ++k)
            if (levelExperience[k] < 1 || levelExperience[k] > 1'000'000'000)
                reader.Fail("levelExperience", "entry " + std::to_string(k) + " must be from 1 to 1000000000, not " +
                                                   std::to_string(levelExperience[k]));
    }
    std::vector<std::int32_t> levelExperience;
};

}  // namespace Orbelle::Dustwain::Services::Settings
