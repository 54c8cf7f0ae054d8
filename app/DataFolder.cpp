#include "app/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"

namespace Dustwain::App {
namespace {

namespace fs = std::filesystem;

/// The path in single quotes, for messages.
std::string Quoted(const fs::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

/// Why `folder` cannot hold the run's data, or "" when it can: made (private) if missing, a folder no
/// other user can change, writable.
std::string FolderProblem(const fs::path& folder) {
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return Quoted(folder) + " is not a folder";
    std::string problem;
    if (!Engine::DataDirectory::MakePrivateFolder(folder, problem)) return problem;
    // Writing is the only sure test (permissions, read-only mounts, quotas): make and remove a file.
    const fs::path probe = folder / (".write-test-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write in the folder " + Quoted(folder) + " (" + std::strerror(errno) + ")";
    ::close(fd);
    fs::remove(probe, ec);
    return {};
}

}  // namespace

bool OpenDataFolder(const std::string& explicitFolder, std::string& error) {
    if (explicitFolder.empty()) {
        const fs::path folder = Engine::DefaultDataDir();
        if (std::string problem; !Engine::DataDirectory::MakePrivateFolder(folder, problem)) {
            Engine::Log::Warning("the data folder " + Quoted(folder) + " cannot be used (" + problem + "); this run keeps its data in memory only");
            Engine::DataDirectory::Clear();
            return true;
        }
        Engine::PreferenceStore::OpenMain(folder);
        if (Engine::PreferenceStore::Main().IsPersistent()) {
            Engine::DataDirectory::Set(folder);
        } else {
            Engine::Log::Warning("the data folder " + Quoted(folder) + " cannot be used; this run keeps its data in memory only");
            Engine::DataDirectory::Clear();
        }
        return true;
    }
    const fs::path folder(explicitFolder);
    if (std::string problem = FolderProblem(folder); !problem.empty()) {
        error = "option --data-dir: " + problem;
        return false;
    }
    Engine::PreferenceStore::OpenMain(folder);
    if (!Engine::PreferenceStore::Main().IsPersistent()) {
        // The store's report ends by saying it runs in memory; this run stops instead.
        std::string problem = Engine::PreferenceStore::Main().LastProblem();
        if (const auto cut = problem.find("; preferences are kept in memory"); cut != std::string::npos) problem.erase(cut);
        error = "option --data-dir: " + problem;
        Engine::PreferenceStore::Main() = Engine::PreferenceStore();
        return false;
    }
    Engine::DataDirectory::Set(folder);
    return true;
}

}  // namespace Dustwain::App
