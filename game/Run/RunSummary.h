#pragma once
// The facts of a run written by --summary as JSON: outcome ("win", "lose" or "running"), level (the
// scene's name at the end), sim_seconds
// (game time), frames, player_level (as the badge shows it), coins, enemies_killed, convoy_health,
// convoy_max_health, progress (0 to 1), wagons (their kinds, lead first), perks_applied (in order),
// cowboy_position ([x, y] in world units) and skills (each skill's state by name: "Idle" when ready,
// "Active", "OnCooldown"), then levels: every level that ended in the run, in order (one per level of a
// campaign), each with level, outcome, sim_seconds (in that level), player_level, coins, coins_earned,
// enemies_killed, convoy_health, convoy_max_health, perks_applied and level_up_seconds. Without a level (a sample scene) the level's fields are zero or empty and the
// outcome "running".
#include <cstdint>
#include <string>

namespace Orbelle::Dustwain::Run {

/// The summary of the run so far, as JSON text (members in the order above, two-space indent).
std::string RunSummaryJson(std::int64_t frames);
/// Checks before the run that `path` can take the summary (a file, or a new name, in a folder that
/// exists); false with `error` saying why not.
bool CheckSummaryFile(const std::string& path, std::string& error);
/// Writes it to `path`; false with `error` naming the file and the reason when it cannot.
bool WriteRunSummary(const std::string& path, std::int64_t frames, std::string& error);

}  // namespace Orbelle::Dustwain::Run
