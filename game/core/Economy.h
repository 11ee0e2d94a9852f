#pragma once
// The game's economy as data: what a won level pays, the first-start grant,
// the rate reward, the aid packs and their prices, the jar's steps and the
// bonus letter's coin, the home screen's daily rewards and location price and
// the shop's rewarded-video payout, read from content/economy.json once at start.
//
// The built-in values below are the shipped ones, so a missing or broken file
// (or a missing or wrong entry; the missing ones are logged together in one
// line with the file, a wrong one in its own line with its value) still gives
// a playable game. To add a number: a member here with its default and
// one line in the table of Economy.cpp naming its place in the file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Economy {
    std::int32_t levelRewardCoins = 15;
    std::int32_t levelRewardKeys = 1;
    std::int32_t firstStartCoins = 100;
    std::int32_t firstStartKeys = 3;
    std::int32_t rateRewardCoins = 200;
    std::array<std::int32_t, 3> packAmounts{3, 10, 25};
    std::array<std::int32_t, 3> hintPrices{200, 300, 400};
    std::array<std::int32_t, 3> letterPickPrices{250, 400, 500};
    std::int32_t magicButtonBelowCoins = 100;
    std::int32_t jarFirstRequired = 4;
    std::int32_t jarRequiredStep = 2;
    std::int32_t jarFirstCoins = 5;
    std::int32_t jarCoinsStep = 5;
    std::int32_t bonusLetterCoins = 1;
    // Coins for days 1 to 5 of the daily-reward cycle.
    std::array<std::int32_t, 5> dailyRewards{20, 40, 60, 80, 100};
    // Coins that open location 4 or 5 once the story before it is finished.
    std::int32_t locationPrice = 1000;
    // Coins the shop's "Watch video" item pays for a watched rewarded video.
    std::int32_t coinVideoReward = 5;
    // Coins the shop asks for one key: what the coins saved over the story are for.
    std::int32_t keyPriceCoins = 150;

    // Coins of a daily-reward cycle day (1 to 5); any other day pays nothing.
    std::int32_t dailyRewardFor(int day) const {
        return day >= 1 && day <= int(dailyRewards.size()) ? dailyRewards[size_t(day - 1)] : 0;
    }

    // Reads economy text over the built-in values; `file` names it in log lines.
    static Economy parse(std::string_view json, std::string_view file);
    // Reads `path`; a missing file is logged and gives the built-in values.
    static Economy load(const std::string& path);

    // The economy in force: the one installed at start, or the built-in one.
    static const Economy& current();
    static void install(const Economy& e);
};
