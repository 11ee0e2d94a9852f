/*
 * Turns the house-ad list into JSON text and back. encode() writes a record without checking it,
 * while decode() returns a list only if every entry passes and nullopt otherwise, so a caller
 * never gets half a list. isVersion() is the test a version must pass before decode() narrows it
 * to float.
 */
#include "game/ads/CustomAdCacheCodec.h"

#include "game/remote/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

bool CustomAdCacheCodec::isVersion(double v) {
    // The range is tested before the cast below, because converting a double outside float's range
    // is undefined.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    // A real 0 passes, but 1e-50 is refused because it turns into 0 as a float.
    return v == 0 || float(v) != 0;
}

std::string CustomAdCacheCodec::encode(const AdInfo& record) {
    nlohmann::json j;
    j["allowCustomAds"] = record.allowCustomAds;
    nlohmann::json ads = nlohmann::json::array();
    for (const auto& [index, ad] : record.allAdsDic)
        ads.push_back({{"index", index},
                       {"adVersion", ad.adVersion},
                       {"isFramed", ad.isFramed},
                       {"adStoreLink", ad.adStoreLink},
                       {"adSsLink", ad.adSsLink}});
    j["allAdsDic"] = std::move(ads);
    // Never throws: the links are checked for UTF-8 before they get here, and anything
    // that slips past is written as U+FFFD rather than stopping the caller.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AdInfo> CustomAdCacheCodec::decode(std::string_view text) {
    if (text.size() > maxBytes) return std::nullopt;
    // The record is three levels deep; anything deeper is not ours.
    if (!jsonNestsWithin(text, 4)) return std::nullopt;
    // With exceptions turned off, broken text gives a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto allow = j.find("allowCustomAds");
    auto ads = j.find("allAdsDic");
    if (allow == j.end() || !allow->is_boolean() || ads == j.end() || !ads->is_array()) return std::nullopt;
    if (ads->size() > maxAds) return std::nullopt;
    AdInfo r;
    r.allowCustomAds = allow->get<bool>();
    for (const auto& a : *ads) {
        if (!a.is_object()) return std::nullopt;
        auto idx = a.find("index");
        auto ver = a.find("adVersion");
        auto framed = a.find("isFramed");
        auto store = a.find("adStoreLink");
        auto ss = a.find("adSsLink");
        if (idx == a.end() || !idx->is_number_integer() || ver == a.end() || !ver->is_number() ||
            framed == a.end() || !framed->is_boolean() || store == a.end() || !store->is_string() ||
            ss == a.end() || !ss->is_string())
            return std::nullopt;
        // An unsigned number too big for int64 turns negative here, so the range check below
        // refuses it too. Indices run from 0 to 255.
        const std::int64_t i = idx->get<std::int64_t>();
        const double v = ver->get<double>();
        // The count() test refuses a repeated index, which would otherwise silently replace the
        // earlier entry.
        if (i < 0 || i >= std::int64_t(maxAds) || !isVersion(v) || r.allAdsDic.count(std::int32_t(i)))
            return std::nullopt;
        r.allAdsDic[std::int32_t(i)] =
            CustomAdInfo{float(v), framed->get<bool>(), store->get<std::string>(), ss->get<std::string>()};
    }
    return r;
}
