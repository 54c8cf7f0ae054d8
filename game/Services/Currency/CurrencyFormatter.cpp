/*
 * Shortens an amount by working on its decimal digits as text, so the value itself is never
 * divided or rounded. The digit count alone decides where the point goes and which suffix follows.
 */
#include "game/Services/Currency/CurrencyFormatter.h"

#include <charconv>

namespace Orbelle::Dustwain::Services::Currency {

std::string CurrencyFormatter::ToShortenedCurrency(std::int64_t number) {
    // The magnitude as unsigned, so that the most negative number has one too.
    const std::uint64_t magnitude =
        number < 0 ? static_cast<std::uint64_t>(-(number + 1)) + 1 : static_cast<std::uint64_t>(number);
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude);
    const int n = static_cast<int>(written.ptr - digits);

    std::string text;
    text.reserve(8);
    if (number < 0) text += '-';
    if (n <= 3) {
        text.append(digits, static_cast<std::size_t>(n));
        return text;
    }

    // The leading group has one to three digits: 12345 has n = 5, so whole = 2 and the result is
    // "12.3K".
    const int whole = n % 3 == 0 ? 3 : n % 3;
    text.append(digits, static_cast<std::size_t>(whole));
    // Only trailing zeros go: 1050 keeps its inner zero as "1.05K", while 1000 loses the point too
    // and becomes "1K".
    int fractionEnd = 3;
    while (fractionEnd > whole && digits[fractionEnd - 1] == '0') --fractionEnd;
    if (fractionEnd > whole) {
        text += '.';
        text.append(digits + whole, static_cast<std::size_t>(fractionEnd - whole));
    }

    const int group = (n - 1) / 3;
    if (group < static_cast<int>(Order.size())) {
        text += Order[static_cast<std::size_t>(group)];
    } else {
        const int i = group - static_cast<int>(Order.size());
        text += static_cast<char>('a' + i / 26);
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

}  // namespace Orbelle::Dustwain::Services::Currency
