/*
 * Wraps text greedily in one pass: characters gather into a word, and each finished word joins the
 * current line or starts a new one.
 */
#include "game/Gameplay/UI/TextLayout.h"

namespace Orbelle::Dustwain::Gameplay::UI {

std::string BreakLines(const std::string& text, std::size_t maxCharacters) {
    const auto length = [](const std::string& s) {
        std::size_t count = 0;
        for (unsigned char c : s) count += (c & 0xC0) != 0x80;  // code points, not bytes
        return count;
    };
    std::string out, line, word;
    const auto flushWord = [&] {
        if (word.empty()) return;
        // The 1 is the joining space: at a limit of 10, "hello" and "world" need 11, so "world"
        // moves down.
        if (!line.empty() && length(line) + 1 + length(word) > maxCharacters) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            // Runs of spaces collapse, as an empty word flushes to nothing.
            flushWord();
        } else if (c == '\n') {
            flushWord();
            out += line + "\n";
            line.clear();
        } else {
            word += c;
        }
    }
    flushWord();
    return out + line;
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
