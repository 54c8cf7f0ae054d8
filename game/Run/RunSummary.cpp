/*
 * Gathers the facts of a run into JSON text and writes them to a file. The text is built from what
 * the service locator, the scene loader, the clock and the stored level results hold at the moment
 * of the call, and whatever is absent turns into a zero, an empty list or "running". It has to be
 * built while the services are still registered, since after the locator is cleared those fields
 * fall back to their defaults. The path can be checked before the run, so that a bad one is
 * reported before any playing is done, and the write reports its own failure as well.
 */
#include "game/Run/RunSummary.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/EnumNames.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Skills/SkillController.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"

namespace Orbelle::Dustwain::Run {
namespace {

/// Rounded to `places` decimals, so the file reads well and repeats byte for byte.
double Rounded(double value, int places) {
    // With 3 places the scale is 1000: 12.34567 becomes 12345.67, rounds to 12346 and comes back
    // as 12.346.
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

}  // namespace

std::string RunSummaryJson(std::int64_t frames) {
    using Orbelle::Common::ServiceLocator;
    namespace Level = Orbelle::Dustwain::Gameplay::Level;
    const auto* record = ServiceLocator::Get<Level::LevelRunRecord>();
    const auto* level = ServiceLocator::Get<Level::LevelController>();
    // Each pointer depends on the one before it, so a missing level also leaves the convoy and its
    // health null, and the fields below test only the pointer they read.
    const auto* convoy = level ? level->ConvoyEntity() : nullptr;
    const auto* health = convoy ? convoy->Health() : nullptr;
    const auto* experience = ServiceLocator::Get<Orbelle::Dustwain::Services::Experience::ExperienceService>();
    const auto* currency = ServiceLocator::Get<Orbelle::Dustwain::Services::Currency::CurrencyService>();

    Engine::Json out = Engine::Json::object();
    const Level::RunOutcome outcome = record ? record->Outcome() : Level::RunOutcome::Running;
    // An outcome other than Win or Lose reads as "running". The finished levels further down use
    // the same wording.
    auto outcomeText = [](Level::RunOutcome o) { return o == Level::RunOutcome::Win ? "win" : o == Level::RunOutcome::Lose ? "lose" : "running"; };
    out["outcome"] = outcomeText(outcome);
    // The scene on screen at the end (a campaign's last level).
    out["level"] = Engine::SceneLoader::ActiveScene().Name();
    out["sim_seconds"] = Rounded(Engine::Time::TimeSinceStart(), 3);
    out["frames"] = frames;
    // The badge shows the level counted from 1.
    out["player_level"] = experience ? static_cast<std::int64_t>(experience->CurrentLevel()) + 1 : 0;
    out["coins"] = currency ? currency->GetCurrencyAmount(Orbelle::Dustwain::Services::Currency::Currency::Coins) : 0;
    out["enemies_killed"] = record ? record->EnemiesKilled() : 0;
    out["convoy_health"] = health ? health->CurrentHealth() : 0;
    out["convoy_max_health"] = health ? health->MaxHealth() : 0;
    out["progress"] = convoy ? Rounded(convoy->GetProgress(), 4) : 0.0;
    Engine::Json wagons = Engine::Json::array();
    // A handle whose wagon is gone gives null and is skipped, so the list holds the wagons still
    // there, in convoy order.
    if (convoy)
        for (const auto& handle : convoy->wagons)
            if (const auto* wagon = handle.Get()) wagons.push_back(std::string(Engine::ToString(wagon->WagonType())));
    out["wagons"] = std::move(wagons);
    Engine::Json perks = Engine::Json::array();
    if (record)
        for (const std::string& perk : record->PerksApplied()) perks.push_back(perk);
    out["perks_applied"] = std::move(perks);
    // Where the player rode and which skills he set off: what input did to the run.
    Engine::Json position = Engine::Json::array();
    // Without a cowboy the array stays empty, which a reader can tell apart from a cowboy standing
    // at [0, 0].
    if (const auto* cowboy = level ? level->CowboyEntity() : nullptr) {
        const glm::vec3 at = cowboy->GetTransform().Position();
        position.push_back(Rounded(at.x, 3));
        position.push_back(Rounded(at.y, 3));
    }
    out["cowboy_position"] = std::move(position);
    Engine::Json skills = Engine::Json::object();
    namespace Skills = Orbelle::Dustwain::Gameplay::Skills;
    if (const auto* controller = level ? level->SkillController() : nullptr) {
        // A skill the controller does not have gets no member at all, so readers must not count on
        // all three names being present.
        for (const Skills::SkillId id : {Skills::SkillId::Frenzy, Skills::SkillId::Slowdown, Skills::SkillId::Accelerate}) {
            Skills::Skill* skill = nullptr;
            if (controller->TryGetSkill(id, skill) && skill)
                skills[std::string(Engine::ToString(id))] = std::string(Engine::ToString(skill->CurrentSkillState().Value()));
        }
    }
    out["skills"] = std::move(skills);
    // Every level that ended in this run, in order: one for a single level, one per level in a campaign.
    Engine::Json levels = Engine::Json::array();
    // These results are stored apart from the current level's record, so levels that are no longer
    // loaded are still reported.
    for (const Level::LevelResult& result : Level::LevelResults::All()) {
        Engine::Json entry = Engine::Json::object();
        entry["level"] = result.level;
        entry["outcome"] = outcomeText(result.outcome);
        entry["sim_seconds"] = Rounded(result.seconds, 3);
        entry["player_level"] = result.playerLevel;
        entry["coins"] = result.coins;
        entry["coins_earned"] = result.coinsEarned;
        entry["enemies_killed"] = result.enemiesKilled;
        entry["convoy_health"] = result.convoyHealth;
        entry["convoy_max_health"] = result.convoyMaxHealth;
        Engine::Json levelPerks = Engine::Json::array();
        for (const std::string& perk : result.perksApplied) levelPerks.push_back(perk);
        entry["perks_applied"] = std::move(levelPerks);
        Engine::Json ups = Engine::Json::array();
        for (double at : result.levelUpSeconds) ups.push_back(Rounded(at, 2));
        entry["level_up_seconds"] = std::move(ups);
        levels.push_back(std::move(entry));
    }
    out["levels"] = std::move(levels);
    return out.dump(2) + "\n";
}

// The checks go from the path itself to its folder, and the first one that fails sets the error.
// The error_code overloads keep the filesystem queries from throwing. Nothing is created or
// changed here, so the write can still fail later.
bool CheckSummaryFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string option = "option --summary: ";
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = option + "'" + path + "' is a folder";
        return false;
    }
    // Applies to a file that already exists; a new name is judged by its folder below.
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
        error = option + "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    // "out/run.json" gives the folder "out", while a bare "run.json" has no parent and is checked
    // against the current folder.
    const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = option + "folder '" + folder.string() + "' does not exist";
        return false;
    }
    // Creating a new file needs write permission on the folder. The test also applies when the
    // file exists already.
    if (::access(folder.c_str(), W_OK) != 0) {
        error = option + "cannot write in folder '" + folder.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteRunSummary(const std::string& path, std::int64_t frames, std::string& error) {
    const std::string text = RunSummaryJson(frames);
    // An existing file is emptied on opening, so an earlier summary is lost even if the write then
    // fails.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << text;
    // Closing by hand flushes the buffer, so a late error such as a full disk shows in the
    // stream's state before the test below. Left to the destructor, it would go unnoticed. A
    // failed open skips both steps and ends in the same error.
    if (file) file.close();
    if (!file) {
        error = "option --summary: could not write '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace Orbelle::Dustwain::Run
