// What the sandbox networks accept from an ad server: one well-formed creative,
// or no fill with a reason for anything else.
#include "game/ads/AdServerAnswer.h"

#include <gtest/gtest.h>

namespace {

// The hex digits of a colour are read as one number with red in the top byte, so "#2fb5a3" must
// come out as 0x2fb5a3.
TEST(AdServerAnswer, AcceptsOneCreativeAndTakesEachFormatsDefaults) {
    AdServerAnswer a = AdServerAnswerParser::parse(
        R"({"fill": true, "creative": {"id": "c1", "headline": "Garden Words", "body": "Grow words.", "color": "#2fb5a3", "seconds": 9}})",
        AdFormat::Rewarded);
    // Stops here on a refusal, since the creative's fields are only worth comparing after a fill;
    // the parser's reason is printed with the failure.
    ASSERT_TRUE(a.fill) << a.reason;
    EXPECT_EQ(a.creative.headline, "Garden Words");
    EXPECT_EQ(a.creative.color, 0x2fb5a3u);
    EXPECT_EQ(a.creative.seconds, 9);
    // Only id and headline are given, so the body, colour and running time must all be optional.
    // The missing time then depends on the format passed in: 6 for rewarded, 15 for video, 0 for
    // interstitial.
    const char* plain = R"({"fill": true, "creative": {"id": "c", "headline": "H"}})";
    EXPECT_EQ(AdServerAnswerParser::parse(plain, AdFormat::Rewarded).creative.seconds, 6);
    EXPECT_EQ(AdServerAnswerParser::parse(plain, AdFormat::Video).creative.seconds, 15);
    EXPECT_EQ(AdServerAnswerParser::parse(plain, AdFormat::Interstitial).creative.seconds, 0);
    // An interstitial ignores a running time it has no use for.
    EXPECT_TRUE(
        AdServerAnswerParser::parse(
            R"({"fill": true, "creative": {"id": "c", "headline": "H", "seconds": "x"}})", AdFormat::Banner)
            .fill);
}

TEST(AdServerAnswer, EverythingElseIsNoFillWithAReason) {
    // Well-formed JSON whose headline is also far too long. The row expects "larger than", so the
    // limit on the whole answer has to be tested before the headline's own limit.
    const std::string huge =
        R"({"fill": true, "creative": {"id": "c", "headline": ")" + std::string(70000, 'x') + "\"}}";
    // Each row pairs an answer with a fragment of its expected reason. Some pin which rule speaks
    // first: 20 nested arrays must fail on depth, though a plain "[1]" fails for not being an
    // object.
    const struct {
        std::string body;
        const char* reason;
    } cases[] = {
        {"", "not JSON"},
        {"<html>", "not JSON"},
        {R"({"fill": true, "creative": {"id": "c", "headline": "H")", "not JSON"}, // truncated
        {"[1]", "not a JSON object"},
        {R"({"fill": 1})", "boolean"},
        {R"({"fill": false, "creative": {"id": "c", "headline": "H"}})", "no fill"},
        {R"({"fill": true})", "creative"},
        {R"({"fill": true, "creative": "c"})", "creative"},
        {R"({"fill": true, "creative": {"headline": "H"}})", "\"id\""},
        {R"({"fill": true, "creative": {"id": 7, "headline": "H"}})", "not a string"},
        {R"({"fill": true, "creative": {"id": "c", "headline": ""}})", "empty or too long"},
        {R"({"fill": true, "creative": {"id": "c", "headline": ")" + std::string(121, 'h') + "\"}}",
         "too long"},
        {R"({"fill": true, "creative": {"id": "c", "headline": "a\u0007b"}})", "control"},
        {R"({"fill": true, "creative": {"id": "c", "headline": "H", "color": "red"}})", "#rrggbb"},
        {R"({"fill": true, "creative": {"id": "c", "headline": "H", "color": "#12345z"}})", "#rrggbb"},
        {R"({"fill": true, "creative": {"id": "c", "headline": "H", "seconds": 0}})", "out of range"},
        {R"({"fill": true, "creative": {"id": "c", "headline": "H", "seconds": 1e9}})", "out of range"},
        {R"({"fill": true, "creative": {"id": "c", "headline": "H", "seconds": "6"}})", "not a number"},
        {std::string(20, '[') + std::string(20, ']'), "too deep"},
        {huge, "larger than"},
    };
    // Every row is parsed as Rewarded because the rows with a bad running time need a format that
    // checks it; the test above shows Banner accepting a string there.
    for (const auto& c : cases) {
        // Cut to 80 characters so that the 70000-character headline does not flood a failure
        // message.
        SCOPED_TRACE(c.body.substr(0, 80));
        AdServerAnswer a = AdServerAnswerParser::parse(c.body, AdFormat::Rewarded);
        EXPECT_FALSE(a.fill);
        EXPECT_NE(a.reason.find(c.reason), std::string::npos) << a.reason;
    }
}

} // namespace
