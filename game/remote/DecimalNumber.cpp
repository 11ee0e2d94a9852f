#include "game/remote/DecimalNumber.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// from_chars takes no leading '+', which the documents may carry.
std::string_view dropPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

} // namespace

std::string_view DecimalNumber::trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> DecimalNumber::parseInt32(std::string_view text) {
    std::string_view s = dropPlus(trim(text));
    if (s.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> DecimalNumber::parseFloat(std::string_view text) {
    // Checked by hand, then converted by strtof on a copy written with the C
    // library's current decimal point: the grammar is exactly the plain decimal
    // one (no hex, inf or nan), the same on every standard library (not all of
    // them have a floating-point from_chars yet), and the device locale never
    // changes what a document means.
    std::string_view s = dropPlus(trim(text));
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    bool anyDigit = false, nonZeroDigit = false;
    auto digitsAt = [&] {
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            anyDigit = true;
            nonZeroDigit = nonZeroDigit || s[i] != '0';
        }
    };
    digitsAt();
    const size_t point = i < s.size() && s[i] == '.' ? i : std::string_view::npos;
    if (point != std::string_view::npos) {
        ++i;
        digitsAt();
    }
    if (!anyDigit) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t expStart = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == expStart) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    std::string copy(s);
    if (point != std::string_view::npos) {
        const char* localPoint = std::localeconv()->decimal_point;
        copy.replace(point, 1, localPoint && *localPoint ? localPoint : ".");
    }
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    // A non-zero number too small for a float is out of range, not zero.
    if (value == 0 && nonZeroDigit) return std::nullopt;
    return value;
}
