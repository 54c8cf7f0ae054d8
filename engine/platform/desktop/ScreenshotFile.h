#pragma once
// A screenshot file on a desktop. Checked before the run, so a bad name or a folder that cannot take
// the file stops a program at once instead of after every frame; written at the end through a
// scratch file beside it that replaces the target only when complete, so a failed write (a full disk)
// leaves an earlier file whole and is reported with the system's reason (exit 1).
#include <string>

#include "engine/render/Graphics.h"

namespace Engine::Desktop {

/// True when the name ends in ".png" (any case).
bool HasPngName(const std::string& path);

/// Checks that `path` can take the screenshot: a ".png" name, not a folder or a device, writable when
/// it exists, in a folder where a file can be created (tried by creating and removing a scratch file).
/// False with `error` giving the reason (the caller names its option).
bool CheckScreenshotFile(const std::string& path, std::string& error);

/// Writes the pixels as a PNG file at `path`; false with `error` giving the reason.
bool WriteScreenshotFile(const std::string& path, const Engine::FramePixels& pixels, std::string& error);

}  // namespace Engine::Desktop
