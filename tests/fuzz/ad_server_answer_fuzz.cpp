// Feeds arbitrary bytes to the sandbox networks' reader of ad server answers,
// for every format: no crash, and a fill always carries a creative within the
// limits the overlay relies on.
#include "game/ads/AdServerAnswer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Video, AdFormat::Rewarded, AdFormat::Banner}) {
        AdServerAnswer a = AdServerAnswerParser::parse(text, f);
        if (!a.fill) {
            if (a.reason.empty()) __builtin_trap();
            continue;
        }
        const AdCreative& c = a.creative;
        if (c.headline.empty() || c.headline.size() > AdServerAnswerParser::maxHeadline ||
            c.body.size() > AdServerAnswerParser::maxBody || c.id.empty() ||
            c.id.size() > AdServerAnswerParser::maxId || c.color > 0xffffffu)
            __builtin_trap();
        const bool video = f == AdFormat::Video || f == AdFormat::Rewarded;
        if (video && !(c.seconds >= 1 && c.seconds <= AdServerAnswerParser::maxSeconds)) __builtin_trap();
    }
    return 0;
}
