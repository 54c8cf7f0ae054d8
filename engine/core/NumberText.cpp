#include "engine/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Engine::NumberTextDetail {
namespace {

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

bool RoundTrips(const char* text, double value, bool isFloat) {
    return isFloat ? std::strtof(text, nullptr) == static_cast<float>(value) : std::strtod(text, nullptr) == value;
}

}  // namespace

std::to_chars_result ShortestToChars(char* first, char* last, double value, bool isFloat, bool scientificOnly) {
    if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
    // The fewest significant digits that read back as the value: correctly rounded by printf, so
    // they are the nearest such digits, as the standard's shortest form.
    char buffer[64];
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
        if (RoundTrips(buffer, value, isFloat)) break;
    }
    std::string scientific = buffer;
    if (scientificOnly) return Put(first, last, scientific);
    // Digits and exponent, to lay out the fixed form and keep whichever is shorter (fixed on a tie).
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits.push_back(scientific[i]);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string fixed = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent >= count - 1) {
        // A whole number: the fixed form prints its exact value, as printf's %.0f does.
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        fixed = buffer;
    } else if (exponent >= 0) {
        fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

std::from_chars_result ReadFloating(const char* first, const char* last, double& value, bool isFloat) {
    // The C library reads more than from_chars does: refuse what from_chars would not take.
    if (first == last) return {first, std::errc::invalid_argument};
    const char* start = *first == '-' ? first + 1 : first;
    if (start == last || !(std::isdigit(static_cast<unsigned char>(*start)) || *start == '.' || *start == 'i' || *start == 'I' ||
                           *start == 'n' || *start == 'N'))
        return {first, std::errc::invalid_argument};
    if (last - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) {
        value = 0;  // from_chars reads the "0" and stops at the 'x'
        return {start + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = isFloat ? static_cast<double>(std::strtof(text.c_str(), &end)) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

}  // namespace Engine::NumberTextDetail
