#pragma once
// Text that is safe to show on a terminal: messages that quote outside data (a file's bytes, a stored
// value) pass through here, so a control byte or broken UTF-8 can never reach the terminal raw.
#include <string>
#include <string_view>

namespace Engine {

/// `text` with every byte that a terminal would not show as itself written as \xNN: control bytes
/// (below 0x20, and 0x7F) and bytes that are not part of well-formed UTF-8. Printable ASCII and
/// well-formed UTF-8 sequences pass unchanged; a backslash stays a backslash.
std::string PrintableText(std::string_view text);

/// PrintableText of at most the first `maxBytes` bytes of `text` (cut back to a whole UTF-8 sequence),
/// followed by "..." when something was cut: for quoting outside text that may be of any length.
std::string PrintableExcerpt(std::string_view text, std::size_t maxBytes = 80);

}  // namespace Engine
