#include "game/core/Economy.h"

#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <variant>
#include <vector>

namespace {

using Field = std::variant<std::int32_t Economy::*, std::array<std::int32_t, 3> Economy::*>;

struct Binding {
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
    };
    return table;
}

// An amount of coins, keys or goods: a whole number, not negative.
bool amount(const nlohmann::json& v, std::int32_t& out) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    if (n < 0 || n > std::numeric_limits<std::int32_t>::max()) return false;
    out = std::int32_t(n);
    return true;
}

// Read-only after start: set once from the content folder, then only read.
Economy installed;

} // namespace

Economy Economy::parse(std::string_view json, std::string_view file) {
    Economy e;
    const std::string where(file);
    nlohmann::json j = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        wn::log::error(where + ": not a JSON object; the economy keeps its built-in values");
        return e;
    }
    for (const Binding& b : bindings()) {
        const nlohmann::json::json_pointer ptr(b.pointer);
        if (!j.contains(ptr)) {
            wn::log::warning(where + ": " + b.pointer + " is missing; using the built-in value");
            continue;
        }
        const nlohmann::json& v = j.at(ptr);
        if (auto* one = std::get_if<std::int32_t Economy::*>(&b.field)) {
            std::int32_t n = 0;
            if (amount(v, n))
                e.*(*one) = n;
            else
                wn::log::warning(where + ": " + b.pointer +
                                 " must be a whole number >= 0; using the built-in value");
        } else {
            auto three = std::get<std::array<std::int32_t, 3> Economy::*>(b.field);
            std::array<std::int32_t, 3> got{};
            bool ok = v.is_array() && v.size() == got.size();
            for (size_t i = 0; ok && i < got.size(); ++i)
                ok = amount(v[i], got[i]);
            if (ok)
                e.*three = got;
            else
                wn::log::warning(where + ": " + b.pointer +
                                 " must be three whole numbers >= 0; using the built-in values");
        }
    }
    return e;
}

Economy Economy::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        wn::log::error(path + ": cannot be read; the economy keeps its built-in values");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

const Economy& Economy::current() {
    return installed;
}

void Economy::install(const Economy& e) {
    installed = e;
}
