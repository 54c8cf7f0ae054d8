/*
 * Resolves the folder anew on each call, so a later Set or Clear takes effect at once.
 */
#include "engine/platform/DataDirectory.h"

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
    // A store file path without a folder part also yields an empty result here.
    if (store.IsPersistent() && !store.FilePath().empty()) return store.FilePath().parent_path();
    return {};
}

void DataDirectory::Clear() { Folder().clear(); }

}  // namespace Engine
