#pragma once
// The game's economy as data: what a won level pays, the first-start grant,
// the rate reward, the aid packs and their prices, the jar's steps and the
// bonus letter's coin, read from content/economy.json once at start.
//
// The built-in values below are the shipped ones, so a missing or broken file
// (or a missing or wrong entry, each logged with the file and the entry) still
// gives a playable game. To add a number: a member here with its default and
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

    // Reads economy text over the built-in values; `file` names it in log lines.
    static Economy parse(std::string_view json, std::string_view file);
    // Reads `path`; a missing file is logged and gives the built-in values.
    static Economy load(const std::string& path);

    // The economy in force: the one installed at start, or the built-in one.
    static const Economy& current();
    static void install(const Economy& e);
};
