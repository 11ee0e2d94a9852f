#pragma once
// The ad server's answer to a sandbox network asking for one creative:
//
//   {"fill": true, "creative": {"id": "dev-rewarded-3", "headline": "...",
//    "body": "...", "color": "#2fb5a3", "seconds": 6}}      or   {"fill": false}
//
// Anything else (another type, missing members, out-of-range values, deep
// nesting, too many bytes) is no fill, with the reason for the log. The
// creative carries no code and no address the game would follow: the sandbox
// draws its texts itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class AdFormat { Interstitial, Video, Rewarded, Banner };
// "interstitial", "video", "rewarded", "banner": also the server's path names.
const char* adFormatName(AdFormat format);

struct AdCreative {
    AdFormat format = AdFormat::Interstitial;
    std::string id;
    std::string headline;
    std::string body;
    std::uint32_t color = 0x3b7dd8; // 0xRRGGBB
    double seconds = 0;             // videos: how long they run
};

struct AdServerAnswer {
    bool fill = false;
    AdCreative creative;
    std::string reason; // why there is no fill
    // The reason is in the log already, once for many answers (no server set,
    // or one that cannot be reached): no line of its own for this answer.
    bool saidAlready = false;
};

class AdServerAnswerParser {
  public:
    static constexpr std::size_t maxBytes = 64 * 1024;
    static constexpr int maxDepth = 8;
    static constexpr std::size_t maxHeadline = 120, maxBody = 400, maxId = 64;
    static constexpr double defaultVideoSeconds = 15, defaultRewardedSeconds = 6, maxSeconds = 120;

    static AdServerAnswer parse(std::string_view body, AdFormat format);
};
