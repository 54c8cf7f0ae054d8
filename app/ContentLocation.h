#pragma once
// Where the program finds its content (settings, levels, module settings). --content-dir wins; else
// the first of these that holds the game's content: beside the executable, the installed data folder
// (relative to the executable, then the install prefix it was built for), the source tree it was built
// from, and only last the current folder, so a content/ folder of another project in the current
// folder never hides the game's own.
#include <filesystem>
#include <string>
#include <vector>

namespace Dustwain::App {

/// The file every content folder of the game has; a folder without it is someone else's.
inline constexpr const char* ContentMarkerFile = "Settings/GameSettings.json";

/// The folders looked at without --content-dir, in order.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDir,
                                                     const std::filesystem::path& currentDir);

/// The content folder to use: `contentDir` when given (it must be a folder), else the first candidate
/// that holds ContentMarkerFile. False with `error` naming the option or the folders looked at.
bool FindContentRoot(const std::string& contentDir, const std::vector<std::filesystem::path>& candidates,
                     std::filesystem::path& out, std::string& error);

/// The folder of the running executable (empty when the system cannot say).
std::filesystem::path ExecutableDir();

}  // namespace Dustwain::App
