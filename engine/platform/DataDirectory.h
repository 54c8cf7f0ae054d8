#pragma once
// The program's data folder (--data-dir, else the platform default), for modules that keep files of
// their own beside the preference store. Files are only ever placed inside this folder, and never
// through a symbolic link.
//
// Like SSH with its keys, the program keeps its data only in a folder no other user can change: one
// that another user owns, or that the group or others may write into, is refused. Someone who can
// write there could plant links that make the program write over other files, or files it would
// trust. Folders the program makes are private (0700).
#include <filesystem>
#include <string>

namespace Engine {

class DataDirectory {
public:
    /// Sets the data folder (the program does, where it opens the preference store).
    static void Set(std::filesystem::path path);
    /// The folder set with Set; else the folder of the main preference store's file; else empty (an
    /// in-memory store and no folder given: nothing should be written).
    static std::filesystem::path Get();
    /// Forgets the folder set with Set (tests).
    static void Clear();

    /// Why another user could change what is in `folder` (it is theirs, or group or others may write
    /// into it), or "" when only this user (or root) can. A missing folder is "".
    static std::string UnsafeFolderProblem(const std::filesystem::path& folder);
    /// Makes `folder` (0700; its missing parents as the system makes folders) unless it exists; then
    /// checks it with UnsafeFolderProblem. False with the reason in `problem`.
    static bool MakePrivateFolder(const std::filesystem::path& folder, std::string& problem);
};

}  // namespace Engine
