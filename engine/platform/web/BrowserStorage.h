#pragma once
// The data folder kept in the browser's own storage (IndexedDB, through Emscripten's IDBFS): mounted
// and loaded before the program starts, then written back whenever the program says its files
// changed (StoredDataChanges: the preference store's commits, the analytics outboxes' lines) and when
// the tab is hidden. One write at a time; changes during a write start another after it.
#include <functional>
#include <string>

namespace Engine {

class BrowserStorage {
public:
    /// Mounts the storage at `folder` (created if needed) and loads its files; `loaded` runs once
    /// with true, or with false when the browser keeps no storage (the files then live for the page's
    /// life only).
    static void Mount(const std::string& folder, std::function<void(bool persistent)> loaded);
    /// Asks for the folder to be written to the browser's storage (soon, not inside this call).
    static void RequestSave();
    /// True when nothing is waiting to be written and no write runs.
    static bool Idle();
    /// Writes completed since the page loaded.
    static int SavesCompleted();
};

}  // namespace Engine
