#pragma once
// Counting syncs: include in exactly one file of a test or benchmark binary, which defines
// SyncInterposer::OnSync(). The binary's fdatasync and fsync (SQLite's calls included, which the
// dynamic linker binds to the program's own definitions first) call it, then the C library's.
#include <dlfcn.h>

namespace SyncInterposer {
/// Called on the thread that syncs, before the sync.
void OnSync();
}  // namespace SyncInterposer

extern "C" int fdatasync(int fd) {
    static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    SyncInterposer::OnSync();
    return real(fd);
}

extern "C" int fsync(int fd) {
    static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    SyncInterposer::OnSync();
    return real(fd);
}
