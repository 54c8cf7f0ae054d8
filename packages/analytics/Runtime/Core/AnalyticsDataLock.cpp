#include "packages/analytics/Runtime/Core/AnalyticsDataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/platform/DataDirectory.h"

namespace Kitwork::Analytics {
namespace {

struct HeldLock {
    int fd = -1;
    pid_t owner = 0;  // a forked child inherits the descriptor but not the lock's meaning
    std::filesystem::path folder;
};

HeldLock& Held() {
    static auto* held = new HeldLock();
    return *held;
}

// Accepts digits only: "4312\n" gives "4312", while an empty, unreadable or garbled file gives an
// empty string and the message then names no pid.
std::string ReadHolder(int fd) {
    char buffer[32] = {};
    const ssize_t length = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char c : text)
        if (c < '0' || c > '9') return {};
    return text;
}

}  // namespace

void AnalyticsDataLock::Release() {
    HeldLock& held = Held();
    // In a forked child the descriptor shares the parent's lock: closing it leaves that lock alone.
    if (held.fd >= 0) ::close(held.fd);
    held = HeldLock{};
}

bool AnalyticsDataLock::Acquire(const std::filesystem::path& dataFolder, std::string& problem) {
    problem.clear();
    HeldLock& held = Held();
    if (held.fd >= 0 && held.owner == ::getpid() && held.folder == dataFolder) return true;
    Release();

    const std::filesystem::path folder = dataFolder / "analytics";
    const std::filesystem::path file = folder / FILE_NAME;
    // The module's files live here: a folder someone else can change is refused, like the data folder.
    if (std::string unsafe; !Engine::DataDirectory::MakePrivateFolder(folder, unsafe) && !unsafe.empty() &&
                            std::filesystem::is_directory(folder)) {
        problem = unsafe;
        return false;
    }
    // Never through a symlink: a planted one would have this process truncate and write over its target.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == ELOOP) {
            problem = "the lock file '" + file.string() + "' is a symbolic link; it is not opened through one";
            return false;
        }
        problem = "cannot make the lock file '" + file.string() + "' (" + std::strerror(errno) + ")";
        return true;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "the lock file '" + file.string() + "' is not a regular file";
        return false;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        const std::string holder = ReadHolder(fd);
        ::close(fd);
        if (error != EWOULDBLOCK) {
            problem = "cannot lock '" + file.string() + "' (" + std::strerror(error) + ")";
            return true;
        }
        problem = "another process" + (holder.empty() ? std::string() : " (pid " + holder + ")") + " is using the data folder '" +
                  dataFolder.string() + "'";
        return false;
    }
    // The holder's pid, for the message of a process refused later. Written over the last holder's
    // in place, and cut only when that one was longer: emptying a file that has data first makes the
    // file system (ext4's ordered mode) wait until the last run's write of it is on disk, which a
    // launch right after another met on every start.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()) &&
        info.st_size > static_cast<off_t>(pid.size()))
        (void)!::ftruncate(fd, static_cast<off_t>(pid.size()));
    held.fd = fd;
    held.owner = ::getpid();
    held.folder = dataFolder;
    return true;
}

}  // namespace Kitwork::Analytics
