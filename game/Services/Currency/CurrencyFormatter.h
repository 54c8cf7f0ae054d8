#pragma once
// The short form of amounts shown on screen: 1500 as "1.5K", 1234567 as "1.23M".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orbelle::Dustwain::Services::Currency {

/// Formats amounts with three significant digits (truncated, never rounded) and a magnitude suffix.
class CurrencyFormatter {
public:
    CurrencyFormatter() = delete;

    /// The suffixes for up to 15 digits, by (digit count - 1) / 3.
    static constexpr std::array<std::string_view, 5> Order = {"", "K", "M", "B", "T"};

    /// Up to 3 digits as they are; beyond, the first three digits split at the thousands group with
    /// trailing fraction zeros dropped, then "K", "M", "B", "T", and from 16 digits two letters
    /// ("aa" for 16-18 digits, "ab" for 19). Negative amounts get a leading "-".
    static std::string ToShortenedCurrency(std::int64_t number);
};

}  // namespace Orbelle::Dustwain::Services::Currency
