#pragma once
// The house-ad list cache's text: the list record as JSON,
//   {"allowCustomAds": true, "allAdsDic": [{"index": 0, "adVersion": 1.0,
//    "isFramed": true, "adStoreLink": "...", "adSsLink": "..."}, ...]}
// Decoding refuses anything that is not exactly such a record (wrong types,
// duplicate or negative indices, deep nesting, too many bytes or entries).
#include "game/ads/CustomAdInfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CustomAdCacheCodec {
  public:
    static constexpr std::size_t maxBytes = 1 << 20;
    static constexpr std::size_t maxAds = 256;

    // A picture's version lives in a 32-bit float (the list, the preference store
    // "adVersion{k}") and is compared exactly, so it must be a finite float: a
    // larger number would become infinity, which the cache's JSON cannot hold, and
    // a tiny nonzero one would become 0, the version of "no picture cached".
    static bool isVersion(double v);

    static std::string encode(const AdInfo& record);
    static std::optional<AdInfo> decode(std::string_view text);
};
