#pragma once
// One analytics module per data folder.
//
// The module keeps its state in the data folder: the persisted queue and the session record in the
// preference store (each process holds its own copy and rewrites it) and the outboxes beside it. Two
// processes on one folder (two windows, or a headless tool run beside the game) would send the same
// queued events twice, overwrite each other's sessions and interleave their outbox lines. So the first
// process to start analytics on a folder takes an exclusive lock on <folder>/analytics/instance.lock
// for the rest of its life; a second process is refused and runs without analytics. The operating
// system drops the lock when the holder ends, however it ends (a kill included).
#include <filesystem>
#include <string>

namespace Kitwork::Analytics {

class AnalyticsDataLock {
public:
    /// The lock file inside <data folder>/analytics.
    static constexpr const char* FILE_NAME = "instance.lock";

    /// Takes (or keeps, when this process holds it already) the lock of `dataFolder`; a lock this
    /// process held on another folder is let go. False, with `problem` saying why, when another
    /// process holds it, when the lock file is a symbolic link or not a regular file (it is never
    /// opened through one), or when <dataFolder>/analytics is a folder another user can change. A
    /// lock file that cannot be made at all is reported in `problem` but does not refuse: nothing can
    /// then be written to that folder by anyone.
    static bool Acquire(const std::filesystem::path& dataFolder, std::string& problem);
    /// Lets go of the lock this process holds (tests; the process end lets go too).
    static void Release();
};

}  // namespace Kitwork::Analytics
