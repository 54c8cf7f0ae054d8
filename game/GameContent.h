#pragma once
// Registers the game's object templates and scenes with the engine. The program calls it once at
// start-up, before the Bootstrapper runs.

namespace Orbelle::Dustwain {

/// Registers every template and scene of the game.
void RegisterGameContent();

}  // namespace Orbelle::Dustwain
