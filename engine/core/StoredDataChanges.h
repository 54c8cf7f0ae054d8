#pragma once
// A notice that files in the data folder were written: the preference store after a commit, the
// modules after appending to their own files. A desktop ignores it (the files are on disk already); a
// platform whose data folder lives in memory until copied to slower storage (a browser's IndexedDB)
// listens and writes the folder back. Main thread only.
#include "engine/core/Event.h"

namespace Engine {

class StoredDataChanges {
public:
    /// Raises Written: call after a file in the data folder was changed and is complete.
    static void Notify() { Written().Invoke(); }
    /// Raised by Notify.
    static Event<>& Written() {
        static auto* written = new Event<>();
        return *written;
    }
};

}  // namespace Engine
