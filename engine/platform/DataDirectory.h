#pragma once
// The program's data folder (--data-dir, else the platform default), for modules that keep files of
// their own beside the preference store. Files are only ever placed inside this folder.
#include <filesystem>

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
};

}  // namespace Engine
