#pragma once
// The prices and payouts of the home screen, in one place: the coins each day
// of the daily-reward cycle pays, and what the two bought locations cost.
#include <array>
#include <cstdint>

namespace HomeEconomy {
// Coins per cycle day, indexed by day; index 0 (the very first start) pays nothing.
constexpr std::array<std::int32_t, 6> dailyRewardAmounts = {0, 20, 40, 60, 80, 100};
// Coins that open location 4 or 5 once the story before it is finished.
constexpr std::int32_t locationPrice = 1000;
} // namespace HomeEconomy
