/*
 * Turns the ad server's raw bytes into either a filled creative or a no-fill with a reason. Size
 * and nesting are checked before the JSON is parsed, then the members are read one by one, and the
 * first failure returns a fresh answer, so a half-read creative does not get out. The fill flag is
 * set last, once everything has passed.
 */
#include "game/ads/AdServerAnswer.h"

#include "game/remote/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cmath>

const char* adFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Video:
        return "video";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::Banner:
        return "banner";
    }
    return "?";
}

namespace {

AdServerAnswer noFill(std::string why) {
    AdServerAnswer a;
    a.reason = std::move(why);
    return a;
}

// Returns true when parsing may go on. An absent optional member leaves out untouched, while an
// absent required one fails with why set. The limit counts bytes, not characters, so accented text
// reaches it sooner.
bool readText(const nlohmann::json& o, const char* key, std::size_t max, bool required, std::string& out,
              std::string& why) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) why = std::string("creative has no \"") + key + "\"";
        return !required;
    }
    if (!it->is_string()) {
        why = std::string("creative \"") + key + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    if (out.size() > max || (required && out.empty())) {
        why = std::string("creative \"") + key + "\" is empty or too long";
        return false;
    }
    // Unsigned matters here: as signed chars, UTF-8 bytes from 0x80 up would be negative and count
    // as control characters. Tabs and line breaks are refused too.
    for (unsigned char c : out)
        if (c < 0x20) {
            why = std::string("creative \"") + key + "\" holds control characters";
            return false;
        }
    return true;
}

} // namespace

AdServerAnswer AdServerAnswerParser::parse(std::string_view body, AdFormat format) {
    if (body.size() > maxBytes) return noFill("answer larger than " + std::to_string(maxBytes) + " bytes");
    if (!jsonNestsWithin(body, maxDepth)) return noFill("answer nested too deep");
    // With exceptions off, bad input comes back as a discarded value, which the next line tests.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return noFill("answer is not JSON");
    if (!j.is_object()) return noFill("answer is not a JSON object");
    auto fill = j.find("fill");
    if (fill == j.end() || !fill->is_boolean()) return noFill("answer has no boolean \"fill\"");
    if (!fill->get<bool>()) return noFill("no fill");
    auto c = j.find("creative");
    if (c == j.end() || !c->is_object()) return noFill("filled answer has no \"creative\" object");

    AdServerAnswer a;
    a.creative.format = format;
    std::string why;
    if (!readText(*c, "id", maxId, true, a.creative.id, why) ||
        !readText(*c, "headline", maxHeadline, true, a.creative.headline, why) ||
        !readText(*c, "body", maxBody, false, a.creative.body, why))
        return noFill(why);
    std::string color;
    if (!readText(*c, "color", 7, false, color, why)) return noFill(why);
    // An absent or empty color keeps the default of AdCreative.
    if (!color.empty()) {
        if (color.size() != 7 || color[0] != '#' ||
            color.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return noFill("creative \"color\" is not #rrggbb");
        // Six checked hex digits cannot make stoul throw or overflow: "#2fb5a3" becomes 0x2fb5a3.
        a.creative.color = std::uint32_t(std::stoul(color.substr(1), nullptr, 16));
    }
    const bool video = format == AdFormat::Video || format == AdFormat::Rewarded;
    a.creative.seconds = format == AdFormat::Rewarded ? defaultRewardedSeconds
                         : video                      ? defaultVideoSeconds
                                                      : 0;
    // Interstitials and banners ignore the member, even one of the wrong type, and keep 0. For
    // videos both ends, 1 and maxSeconds, are allowed.
    if (auto s = c->find("seconds"); s != c->end() && video) {
        if (!s->is_number()) return noFill("creative \"seconds\" is not a number");
        const double v = s->get<double>();
        if (!std::isfinite(v) || v < 1 || v > maxSeconds) return noFill("creative \"seconds\" out of range");
        a.creative.seconds = v;
    }
    a.fill = true;
    return a;
}
