#pragma once
// Line breaking for fixed-size texts: the canvas text draws lines as given, so long texts are broken
// at spaces before they are shown.
#include <cstddef>
#include <string>

namespace Orbelle::Dustwain::Gameplay::UI {

/// `text` with line breaks at spaces so that no line holds more than `maxCharacters` characters (code
/// points); a word longer than that stands on a line of its own; existing line breaks are kept.
std::string BreakLines(const std::string& text, std::size_t maxCharacters);

}  // namespace Orbelle::Dustwain::Gameplay::UI
