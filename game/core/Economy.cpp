#include "game/core/Economy.h"

#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using Field = std::variant<std::int32_t Economy::*, std::array<std::int32_t, 3> Economy::*,
                           std::array<std::int32_t, 5> Economy::*>;

struct Binding {
    // Must start with a slash, because the json_pointer constructor throws on other non-empty
    // text.
    const char* pointer; // where the number sits in the file (a JSON pointer)
    Field field;
};

// Every number of the file and the member it fills.
const std::vector<Binding>& bindings() {
    static const std::vector<Binding> table = {
        {"/levelReward/coins", &Economy::levelRewardCoins},
        {"/levelReward/keys", &Economy::levelRewardKeys},
        {"/firstStartGrant/coins", &Economy::firstStartCoins},
        {"/firstStartGrant/keys", &Economy::firstStartKeys},
        {"/rateReward/coins", &Economy::rateRewardCoins},
        {"/aids/packAmounts", &Economy::packAmounts},
        {"/aids/hintPrices", &Economy::hintPrices},
        {"/aids/letterPickPrices", &Economy::letterPickPrices},
        {"/aids/magicButtonBelowCoins", &Economy::magicButtonBelowCoins},
        {"/jar/firstRequired", &Economy::jarFirstRequired},
        {"/jar/requiredStep", &Economy::jarRequiredStep},
        {"/jar/firstCoins", &Economy::jarFirstCoins},
        {"/jar/coinsStep", &Economy::jarCoinsStep},
        {"/bonusLetterCoins", &Economy::bonusLetterCoins},
        {"/home/dailyRewards", &Economy::dailyRewards},
        {"/home/locationPrice", &Economy::locationPrice},
        {"/shop/coinVideoReward", &Economy::coinVideoReward},
        {"/shop/keyPrice", &Economy::keyPriceCoins},
    };
    return table;
}

// An amount of coins, keys or goods: a whole number, not negative.
bool amount(const nlohmann::json& v, std::int32_t& out) {
    // 15.0 is refused as well, since the parser stores it as a floating-point number.
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    // An unsigned number too big for int64 turns negative in the conversion above, so the first
    // test catches it; 2147483648 fails the second.
    if (n < 0 || n > std::numeric_limits<std::int32_t>::max()) return false;
    out = std::int32_t(n);
    return true;
}

// A list of amounts of a fixed length; false (and `out` untouched) otherwise.
template <size_t N> bool amounts(const nlohmann::json& v, std::array<std::int32_t, N>& out) {
    // Filled aside so that a list is taken whole or not at all: with [200, -1, 400] the loop stops
    // at -1 and out keeps its former three values.
    std::array<std::int32_t, N> got{};
    bool ok = v.is_array() && v.size() == N;
    for (size_t i = 0; ok && i < N; ++i)
        ok = amount(v[i], got[i]);
    if (ok) out = got;
    return ok;
}

// A value as it stands in the file, cut short when long.
std::string shown(const nlohmann::json& v) {
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t longest = 40;
    if (text.size() > longest) text = text.substr(0, longest) + "...";
    return text;
}

const char* countWord(size_t n) {
    return n == 3 ? "three" : n == 5 ? "five" : "several";
}

// Read-only after start: set once from the content folder, then only read.
Economy installed;

} // namespace

Economy Economy::parse(std::string_view json, std::string_view file) {
    Economy e;
    const Economy builtIn;
    const std::string where(file);
    nlohmann::json j = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        wn::log::error(where + ": not a JSON object; the economy keeps its built-in values");
        return e;
    }
    // Missing entries are gathered into one line: an empty or old file would
    // otherwise bury the log in one line per number. A wrong entry is a
    // different fault each time and gets its own line.
    std::string missing;
    int missingCount = 0;
    for (const Binding& b : bindings()) {
        const nlohmann::json::json_pointer ptr(b.pointer);
        if (!j.contains(ptr)) {
            missing += (missingCount++ ? ", " : "") + std::string(b.pointer);
            continue;
        }
        const nlohmann::json& v = j.at(ptr);
        std::visit(
            [&](auto member) {
                auto& target = e.*member;
                const auto& fallback = builtIn.*member;
                std::string rule;
                bool ok;
                if constexpr (std::is_same_v<decltype(member), std::int32_t Economy::*>) {
                    ok = amount(v, target);
                    rule = "a whole number >= 0";
                } else {
                    ok = amounts(v, target);
                    rule = std::string(countWord(target.size())) + " whole numbers >= 0";
                }
                if (!ok)
                    wn::log::warning(where + ": " + b.pointer + " must be " + rule + ", not " + shown(v) +
                                     "; using the built-in " + shown(nlohmann::json(fallback)));
            },
            b.field);
    }
    if (missingCount)
        wn::log::warning(where + ": " + std::to_string(missingCount) + " of " +
                         std::to_string(bindings().size()) + " entries missing (" + missing +
                         "); using the built-in values for them");
    return e;
}

Economy Economy::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        wn::log::error(path + ": cannot be read; the economy keeps its built-in values");
        return {};
    }
    std::ostringstream text;
    // An empty file leaves text empty, which parse then reports as not a JSON object.
    text << in.rdbuf();
    return parse(text.str(), path);
}

const Economy& Economy::current() {
    return installed;
}

void Economy::install(const Economy& e) {
    // Assigns into the same object, so references obtained earlier from current() see the new
    // values.
    installed = e;
}
