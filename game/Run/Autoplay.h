#pragma once
#include <cstdint>
#include <functional>
// The built-in player of --autoplay. It reads what is on the level (where the cowboy, the convoy, the
// riders and the pickups are, which popup is open) and plays only through simulated input queued into
// the engine's input queue, as a player at the keyboard and mouse would: W A S D to ride toward riders
// near the convoy, to pickups and back to the wagons to deliver; keys 1 2 3 for the skills; a mouse
// click on a perk card of the level-up popup, on PLAY on the title, on the win popup's button in a
// campaign. Its choices draw from the engine's seeded random source, so a seeded run repeats exactly.
// It never calls game objects.
namespace Orbelle::Dustwain::Run {

/// How the built-in player plays: as well as it can, doing nothing but pick perk cards (at random), or
/// everything but carrying pickups to the wagons. The last two measure the balance.
enum class AutoplayStyle { Normal, Idle, NoPickups };

/// What the built-in player does beside playing a level.
struct AutoplayOptions {
    AutoplayStyle style = AutoplayStyle::Normal;
    /// A won level goes on to the next (its win popup's button is pressed), up to the campaign's last.
    bool campaign = false;
};

/// Starts the built-in player (a frame system before the input system); call once after Input::Install.
/// Its choices use a generator of its own seeded from `seed`, never the game's random source. On the
/// title it presses PLAY, in the shop BACK.
void StartAutoplay(std::uint64_t seed, AutoplayOptions options = {});
/// True when a headless autoplay is done at the end popup on screen: always, except in a campaign after
/// a win of a level that has a next one.
bool AutoplayEndsAtThisPopup();
/// Stops it and releases every key it holds.
void StopAutoplay();

/// Frames a headless autoplay runs at most (15 minutes of game time), should a run never end.
inline constexpr std::int64_t AutoplayFrameCap = 60 * 60 * 15;
/// The stop condition of a headless autoplay, checked after each frame: true once the end popup has
/// been shown for EndPopupSeconds (EndOfRun.h) of unscaled time, a campaign's win popup that goes on
/// not counting. Each call makes a fresh condition.
std::function<bool()> StopOnceEndPopupShown();

}  // namespace Orbelle::Dustwain::Run
