#include "game/Extensions/StringExtensions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Emberly::Extensions {
namespace {

/// One character of UTF-8 text: its code point and how many bytes it takes. A byte that does not
/// start a well-formed sequence counts as a character of its own, so nothing is ever cut in half.
struct Character {
    char32_t codePoint;
    std::size_t length;
};

Character Decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead < 0x80) return {code, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {0xFFFD0000u | lead, 1};  // a stray byte: matches only the same stray byte
    }
    if (at + length > text.size()) return {0xFFFD0000u | lead, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0xFFFD0000u | lead, 1};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

/// White space as .NET's char.IsWhiteSpace sees it.
bool IsWhiteSpace(char32_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace

std::string StringExtensions::Filter(std::string_view text, std::string_view charsToRemove) {
    std::vector<char32_t> removed;
    for (std::size_t at = 0; at < charsToRemove.size();) {
        const Character c = Decode(charsToRemove, at);
        removed.push_back(c.codePoint);
        at += c.length;
    }
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Character c = Decode(text, at);
        if (std::find(removed.begin(), removed.end(), c.codePoint) == removed.end()) result.append(text.substr(at, c.length));
        at += c.length;
    }
    return result;
}

std::string StringExtensions::SplitCamelCase(std::string_view text) {
    std::string spaced;
    spaced.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') spaced.push_back(' ');
        spaced.push_back(c);
    }
    // Trim white space at both ends, character by character.
    std::vector<std::size_t> starts;  // the first byte of each character, and the end
    std::vector<bool> white;
    for (std::size_t at = 0; at < spaced.size();) {
        const Character c = Decode(spaced, at);
        starts.push_back(at);
        white.push_back(IsWhiteSpace(c.codePoint));
        at += c.length;
    }
    starts.push_back(spaced.size());
    std::size_t first = 0, last = white.size();
    while (first < last && white[first]) ++first;
    while (last > first && white[last - 1]) --last;
    return spaced.substr(starts[first], starts[last] - starts[first]);
}

}  // namespace Emberly::Extensions
