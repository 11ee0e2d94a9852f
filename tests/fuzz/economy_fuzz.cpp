// The economy (content/economy.json) sets every price and payout. Whatever the
// file holds, each number that comes out is an amount a wallet can hold (whole,
// not negative), and the economy written back as a file reads the same again.
#include "engine/platform/Log.h"
#include "game/core/Economy.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Drives the economy parser through one table that ties a JSON pointer to the field it fills. Each
// input is parsed, and the table then serves three times: to look for negative numbers, to write
// the result out as JSON, and to compare it with a second parse of that JSON. A number with no row
// in the table gets none of these checks, so a new field needs a row here.
struct Place {
    const char* pointer;
    std::span<const std::int32_t> (*of)(const Economy&);
    // Tells a list from a single number when writing, since a list of one entry has a span of
    // length 1 too.
    bool isList = false;
};

// The span points into the Economy itself, so it must not outlive it.
template <auto Member> std::span<const std::int32_t> one(const Economy& e) {
    return std::span<const std::int32_t>(&(e.*Member), 1);
}
template <auto Member> std::span<const std::int32_t> list(const Economy& e) {
    return std::span<const std::int32_t>(e.*Member);
}

// Where each number sits in the shipped file.
const std::vector<Place> places = {
    {"/levelReward/coins", one<&Economy::levelRewardCoins>},
    {"/levelReward/keys", one<&Economy::levelRewardKeys>},
    {"/firstStartGrant/coins", one<&Economy::firstStartCoins>},
    {"/firstStartGrant/keys", one<&Economy::firstStartKeys>},
    {"/rateReward/coins", one<&Economy::rateRewardCoins>},
    {"/aids/packAmounts", list<&Economy::packAmounts>, true},
    {"/aids/hintPrices", list<&Economy::hintPrices>, true},
    {"/aids/letterPickPrices", list<&Economy::letterPickPrices>, true},
    {"/aids/magicButtonBelowCoins", one<&Economy::magicButtonBelowCoins>},
    {"/jar/firstRequired", one<&Economy::jarFirstRequired>},
    {"/jar/requiredStep", one<&Economy::jarRequiredStep>},
    {"/jar/firstCoins", one<&Economy::jarFirstCoins>},
    {"/jar/coinsStep", one<&Economy::jarCoinsStep>},
    {"/bonusLetterCoins", one<&Economy::bonusLetterCoins>},
    {"/home/dailyRewards", list<&Economy::dailyRewards>, true},
    {"/home/locationPrice", one<&Economy::locationPrice>},
    {"/shop/coinVideoReward", one<&Economy::coinVideoReward>},
    {"/shop/keyPrice", one<&Economy::keyPriceCoins>},
};

std::string write(const Economy& e) {
    nlohmann::json j = nlohmann::json::object();
    for (const Place& p : places) {
        const std::span<const std::int32_t> v = p.of(e);
        const nlohmann::json::json_pointer at(p.pointer);
        // The pointer creates the parent objects it passes through, so "/jar/coinsStep" first
        // makes "jar".
        if (p.isList)
            j[at] = std::vector<std::int32_t>(v.begin(), v.end());
        else
            j[at] = v[0];
    }
    return j.dump();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Economy e = Economy::parse(text, "economy.json");
    for (const Place& p : places)
        for (std::int32_t n : p.of(e))
            if (n < 0) __builtin_trap();
    // Compares two parsed results, not the input text, so values the first parse replaced do not
    // count as a difference.
    const Economy again = Economy::parse(write(e), "economy.json");
    for (const Place& p : places) {
        const std::span<const std::int32_t> a = p.of(e), b = p.of(again);
        // Both ends are given, so lists of different length differ too.
        if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) __builtin_trap();
    }
    // Days 1 to 5 may pay; -1, 0, 6 and 7 must give exactly 0.
    for (int day = -1; day <= 7; ++day)
        if (e.dailyRewardFor(day) < 0 || ((day < 1 || day > 5) && e.dailyRewardFor(day) != 0))
            __builtin_trap();
    return 0;
}
