#pragma once
// Whether the level's run has ended with its end popup on screen: what a headless autoplay waits for
// before it stops, and what a run restarted in-process waits for before it presses the popup's button.
namespace Orbelle::Dustwain::Run {

/// Seconds the end popup stays on screen before a headless autoplay stops.
inline constexpr float EndPopupSeconds = 1.5f;

/// True when the level's run is over (won or lost) and its win or lose popup is active; false outside
/// a level.
bool EndPopupShown();

}  // namespace Orbelle::Dustwain::Run
