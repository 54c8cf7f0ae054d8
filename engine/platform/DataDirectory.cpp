/*
 * Decides where the program keeps its files and whether a folder is acceptable for them. An
 * explicitly set path wins over the folder of the preference store's file, and an empty path means
 * there is nowhere to write. MakePrivateFolder creates what is missing, then lets
 * UnsafeFolderProblem judge the result, where an empty string means no objection.
 */
#include "engine/platform/DataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/prefs/PreferenceStore.h"

namespace Engine {
namespace {
std::filesystem::path& Folder() {
    static auto* folder = new std::filesystem::path();
    return *folder;
}
}  // namespace

void DataDirectory::Set(std::filesystem::path path) { Folder() = std::move(path); }

std::filesystem::path DataDirectory::Get() {
    if (!Folder().empty()) return Folder();
    const PreferenceStore& store = PreferenceStore::Main();
    if (store.IsPersistent() && !store.FilePath().empty()) return store.FilePath().parent_path();
    return {};
}

void DataDirectory::Clear() { Folder().clear(); }

std::string DataDirectory::UnsafeFolderProblem(const std::filesystem::path& folder) {
    struct stat info{};
    if (::stat(folder.c_str(), &info) != 0) return {};
    std::string quoted(1, '\'');
    quoted += folder.string();
    quoted += '\'';
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return "the folder " + quoted + " belongs to another user (uid " + std::to_string(info.st_uid) +
               "); the program keeps its data only in a folder of its own user";
    // One write bit is enough to refuse: 0775 carries the group's bit and is rejected, while 0755
    // carries neither.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        // The mask leaves at most four octal digits, so the text and its terminator fit in the
        // buffer.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return "other users can write into the folder " + quoted + " (mode " + mode +
               "); the program keeps its data only in a folder no one else can change (chmod go-w it)";
    }
    return {};
}

bool DataDirectory::MakePrivateFolder(const std::filesystem::path& folder, std::string& problem) {
    problem.clear();
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
        // The mode is given at creation, and the umask can only take bits away, so the new folder
        // never starts out wider than 0700. EEXIST is let through because the folder may have
        // appeared since the check above; the tests below then judge it like an existing one.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot create the folder '" + folder.string() + "' (" + std::strerror(errno) + ")";
            return false;
        }
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        problem = folder.string();
        problem.insert(problem.begin(), '\'');
        problem += "' is not a folder";
        return false;
    }
    problem = UnsafeFolderProblem(folder);
    return problem.empty();
}

}  // namespace Engine
