/*
 * Builds an ordered list of possible content folders and picks the first that holds the marker
 * file, unless a folder was named outright.
 */
#include "app/ContentLocation.h"

namespace Dustwain::App {

namespace fs = std::filesystem;

std::vector<fs::path> ContentCandidates(const fs::path& executableDir, const fs::path& currentDir) {
    std::vector<fs::path> candidates;
    // With an empty path the first entry would be a relative "content", putting the current folder
    // ahead of its last place.
    if (!executableDir.empty()) {
        candidates.push_back(executableDir / "content");
        // Folds the ".." as text: /usr/bin gives /usr/share/dustwain/content.
        candidates.push_back((executableDir / ".." / "share" / "dustwain" / "content").lexically_normal());
    }
#ifdef DUSTWAIN_INSTALL_CONTENT_DIR
    candidates.emplace_back(DUSTWAIN_INSTALL_CONTENT_DIR);
#endif
#ifdef DUSTWAIN_SOURCE_DIR
    candidates.push_back(fs::path(DUSTWAIN_SOURCE_DIR) / "content");
#endif
    candidates.push_back(currentDir / "content");
    return candidates;
}

bool FindContentRoot(const std::string& contentDir, const std::vector<fs::path>& candidates, fs::path& out, std::string& error) {
    std::error_code ec;
    if (!contentDir.empty()) {
        // The error_code form returns false instead of throwing. A named folder is not searched
        // for the marker.
        if (!fs::is_directory(contentDir, ec)) {
            error = "option --content-dir: '" + contentDir + "' is not a folder";
            return false;
        }
        out = contentDir;
        return true;
    }
    std::string looked;
    for (const fs::path& candidate : candidates) {
        if (fs::is_regular_file(candidate / ContentMarkerFile, ec)) {
            out = candidate;
            return true;
        }
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    error = "no content folder found (looked for " + std::string(ContentMarkerFile) + " in " + looked +
            "); name one with --content-dir";
    return false;
}

fs::path ExecutableDir() {
    std::error_code ec;
    // Linux's link to the running program; a failed read gives an empty path.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

}  // namespace Dustwain::App
