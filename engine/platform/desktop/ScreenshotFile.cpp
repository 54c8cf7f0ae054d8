/*
 * Tests a screenshot path before a run and writes the PNG after it. Both go through WriteNewFile
 * on a scratch file in the target's folder, so the early test exercises the same calls as the
 * final write. The image is encoded in memory first, and the target changes only by the closing
 * rename.
 */
#include "engine/platform/desktop/ScreenshotFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_image_write.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Engine::Desktop {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

/// The scratch file beside `path` that a write goes through.
std::string ScratchPath(const std::string& path) { return path + ".part-" + std::to_string(::getpid()); }

/// Writes all of `bytes` to a new file at `path`; false with errno set on any failure.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next pass
        // offers the remaining 5904.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the call before it wrote anything, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of 0 sets no errno, so EIO stands in; the value is saved because close may
            // overwrite errno.
            const int saved = n < 0 ? errno : EIO;
            ::close(fd);
            errno = saved;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // EINVAL means the file does not support syncing, which is not a failed write.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    // Some file systems report a write error only at close, so its result counts too.
    return ::close(fd) == 0;
}

// Matches stb's write callback, which can be called several times for one image; context is the
// string that collects the pieces.
void AppendBytes(void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size); }

}  // namespace

bool HasPngName(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    // A bare ".png" has nothing before the ending and is refused.
    if (name.size() <= 4) return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".png";
}

bool CheckScreenshotFile(const std::string& path, std::string& error) {
    if (!HasPngName(path)) {
        error = "'" + path + "' is not a .png file name";
        return false;
    }
    struct stat info {};
    // When stat fails, nothing is decided here; the folder test and the trial write below settle
    // it.
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            error = "'" + path + "' is a folder";
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            error = "'" + path + "' is not a regular file";
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = "cannot write '" + path + "': " + Reason(errno);
            return false;
        }
    }
    // A plain name such as "shot.png" has no parent path, so the current folder is tested.
    const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "folder '" + folder.string() + "' does not exist";
        return false;
    }
    // The final write goes through a scratch file in the same folder: make sure one can be created.
    const std::string scratch = ScratchPath(path);
    // One byte is written because an empty string would skip the write loop and test creation
    // alone.
    if (!WriteNewFile(scratch, std::string(1, '\0'))) {
        const int saved = errno;
        ::unlink(scratch.c_str());
        error = "cannot write '" + path + "': " + Reason(saved);
        return false;
    }
    ::unlink(scratch.c_str());
    return true;
}

bool WriteScreenshotFile(const std::string& path, const FramePixels& pixels, std::string& error) {
    // The cast makes the product size_t, so large sizes do not overflow int; 1920 x 1080 needs
    // 8294400 bytes.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        error = "cannot write screenshot '" + path + "': no pixels were drawn";
        return false;
    }
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        error = "cannot write screenshot '" + path + "': the PNG could not be encoded";
        return false;
    }
    const std::string scratch = ScratchPath(path);
    // Renaming within one folder replaces the target in a single step.
    if (!WriteNewFile(scratch, png) || ::rename(scratch.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(scratch.c_str());
        error = "cannot write screenshot '" + path + "': " + Reason(saved);
        return false;
    }
    return true;
}

}  // namespace Engine::Desktop
