#pragma once
// The data folder of a run: where the preference store and the modules' own files live.
#include <string>

namespace Dustwain::App {

/// Opens the preference store in the data folder and makes it the run's data folder.
///
/// A folder named with --data-dir (`explicitFolder` not empty) must be usable: it is created if
/// needed and must be a folder the program can write to, holding a store it can open; otherwise this
/// returns false with the reason (a bad argument: the program stops with exit code 2 and touches
/// nothing). The default folder failing is only a warning: preferences then live in memory for the
/// run and nothing is written to disk, so the game still plays.
bool OpenDataFolder(const std::string& explicitFolder, std::string& error);

}  // namespace Dustwain::App
