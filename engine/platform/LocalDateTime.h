#pragma once
// A wall-clock moment in the player's time zone. Daily rewards and streaks
// compare calendar days, so this stays a plain civil date and time rather than
// an instant; the text form is what the preference store keeps.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace wn {

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; // 0 = Sunday .. 6 = Saturday (1970-01-01 was a Thursday)

    // Builds a moment with the weekday worked out; nullopt when a field is out of range.
    static std::optional<LocalDateTime> make(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);

    // "2026-12-23 04:28:55": fixed width, sorts as text in time order.
    std::string format() const;

    // Reads exactly the form format() writes; nullopt for anything else or an impossible date.
    static std::optional<LocalDateTime> parse(std::string_view text);

    // ISO 8601 local time, "2026-12-23T04:28:55", for values other programs may read too.
    std::string formatIso8601() const;
    // Reads exactly the form formatIso8601() writes; nullopt otherwise.
    static std::optional<LocalDateTime> parseIso8601(std::string_view text);

    // Calendar days from `from` to `to` (the time of day is ignored): 1 from late on
    // the 31st to early on the 1st, negative when `to` is earlier.
    static int daysBetween(const LocalDateTime& from, const LocalDateTime& to);

    // Orders by date and time; the weekday follows from the date and takes no part.
    std::strong_ordering operator<=>(const LocalDateTime& other) const;
    bool operator==(const LocalDateTime& other) const { return (*this <=> other) == 0; }
};

} // namespace wn
