#pragma once
// The game's icon, drawn in code like the rest of its art: a wagon wheel on a sunset disc. One drawing
// serves every size, so the window's icon and the icon files an installation puts in the desktop's
// icon theme are the same picture.
#include <cstdint>
#include <vector>

namespace Orbelle::Dustwain::Run {

/// The sizes an installation writes (pixels, square), the usual ones of a desktop icon theme.
inline constexpr int GameIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
/// The window's icon size in pixels: a window manager scales it for its task bar and switcher.
inline constexpr int WindowIconSize = 64;

/// The icon at `size` x `size` pixels as straight (not premultiplied) RGBA rows, top row first.
std::vector<std::uint8_t> GameIconPixels(int size);

}  // namespace Orbelle::Dustwain::Run
