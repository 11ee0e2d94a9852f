// Feeds arbitrary bytes to the house-ad list cache reader: it must accept or
// refuse every input without a crash, and a record it accepts must survive
// being written and read again unchanged.
#include "game/ads/CustomAdCacheCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<AdInfo> r =
        CustomAdCacheCodec::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r) return 0;
    if (r->allAdsDic.size() > CustomAdCacheCodec::maxAds) __builtin_trap();
    for (const auto& [index, ad] : r->allAdsDic)
        if (index < 0) __builtin_trap();
    std::optional<AdInfo> again = CustomAdCacheCodec::decode(CustomAdCacheCodec::encode(*r));
    if (!again || *again != *r) __builtin_trap();
    return 0;
}
