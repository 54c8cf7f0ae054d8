// Fuzz target for the preference store's own file: arbitrary bytes as <data folder>/prefs.sqlite3. The
// store always opens on the file (never only in memory: the folder is writable); a file it cannot read
// is set aside with its bytes untouched; what it then saves it reads back on the next open, without
// setting the file aside again.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

// The files set aside as unreadable (not their journal files).
std::vector<fs::path> SetAsideFiles() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(Engine::PreferenceStore::kFileName) + ".corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm") && !name.ends_with("-journal"))
            found.push_back(entry.path());
    }
    return found;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    // A memory-backed folder where there is one: every save syncs the file, which a disk makes slow.
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "dustwain-fuzz-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) FuzzSupport::Fail("cannot make a scratch folder");
    Folder() = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(Folder(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    {
        std::ofstream file(Folder() / Engine::PreferenceStore::kFileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::size_t setAside = 0;
    {
        Engine::PreferenceStore store = Engine::PreferenceStore::Open(Folder());
        FuzzSupport::Check(store.IsPersistent(), "the store gave up its file in a writable folder");
        const std::vector<fs::path> aside = SetAsideFiles();
        setAside = aside.size();
        FuzzSupport::Check(setAside <= 1, "one file was set aside more than once");
        FuzzSupport::Check(setAside == 0 || ReadAll(aside.front()) == FuzzSupport::Text(data, size),
                           "a file set aside does not keep its bytes");
        store.SetString("fuzz.text", "saved");
        store.SetInt("fuzz.int", 7);
        store.SetFloat("fuzz.float", 0.5f);
        FuzzSupport::Check(store.Save(), "the store could not save to the file it opened");
    }
    Engine::PreferenceStore again = Engine::PreferenceStore::Open(Folder());
    FuzzSupport::Check(SetAsideFiles().size() == setAside, "a file the store saved to was set aside on the next open");
    FuzzSupport::Check(again.GetString("fuzz.text") == "saved" && again.GetInt("fuzz.int") == 7 && again.GetFloat("fuzz.float") == 0.5f,
                       "what was saved did not read back");
    return 0;
}
