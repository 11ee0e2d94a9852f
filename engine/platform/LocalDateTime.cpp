/*
 * Turns calendar fields into checked moments and back into fixed-width text. parse() ends in
 * make(), so text and plain numbers meet the same range and calendar checks and get their weekday
 * in one place. The ISO 8601 pair only swaps the separator around format() and parse(). Day
 * differences go through std::chrono's day count, while ordering compares the plain fields.
 */
#include "engine/platform/LocalDateTime.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iterator>

namespace wn {
namespace {
namespace chr = std::chrono;

chr::year_month_day civil(int year, int month, int day) {
    return chr::year_month_day{chr::year{year}, chr::month{unsigned(month)}, chr::day{unsigned(day)}};
}

// Reads a run of exactly `width` digits at `pos`.
bool digits(std::string_view text, size_t pos, size_t width, int& out) {
    if (pos + width > text.size()) return false;
    // from_chars would accept a leading minus, so "-5" has to be turned away here before it reads
    // as a number.
    for (size_t i = pos; i < pos + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + width, out);
    return ec == std::errc{} && end == text.data() + pos + width;
}
} // namespace

std::optional<LocalDateTime> LocalDateTime::make(int year, int month, int day, int hour, int minute,
                                                 int second) {
    // Ranges come before civil() because chrono's month and day hold only small numbers; a value
    // above 255 isn't sure to be kept as given.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const chr::year_month_day ymd = civil(year, month, day);
    if (!ymd.ok()) return std::nullopt; // 31 April, 29 February of a common year
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.weekday = int(chr::weekday{chr::sys_days{ymd}}.c_encoding());
    return t;
}

std::string LocalDateTime::format() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) ||
        !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s))
        return std::nullopt;
    return make(y, mo, d, h, mi, s);
}

std::string LocalDateTime::formatIso8601() const {
    std::string s = format();
    // With a four-digit year the space between date and time sits at index 10.
    s[10] = 'T';
    return s;
}

std::optional<LocalDateTime> LocalDateTime::parseIso8601(std::string_view text) {
    // The length test comes first so that text[10] exists; parse() checks the rest.
    if (text.size() != 19 || text[10] != 'T') return std::nullopt;
    std::string spaced(text);
    spaced[10] = ' ';
    return parse(spaced);
}

int LocalDateTime::daysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    // Both dates become counts of days, so leap days are included: 2024-02-28 to 2024-03-01 gives
    // 2.
    const chr::sys_days a{civil(from.year, from.month, from.day)};
    const chr::sys_days b{civil(to.year, to.month, to.day)};
    return int((b - a).count());
}

std::strong_ordering LocalDateTime::operator<=>(const LocalDateTime& other) const {
    // Field by field, most significant first (spelled out: not every standard
    // library we build with compares tuples with <=> yet).
    const int a[] = {year, month, day, hour, minute, second};
    const int b[] = {other.year, other.month, other.day, other.hour, other.minute, other.second};
    // The first differing field decides: 2026-01-31 comes before 2026-02-01 because month 1 is
    // less than 2, and the days are not compared.
    for (size_t i = 0; i < std::size(a); ++i)
        if (a[i] != b[i]) return a[i] <=> b[i];
    return std::strong_ordering::equal;
}

} // namespace wn
