// The small readers the remote configuration builds on: decimal numbers, the
// geolocation answer and the settings file.
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"
#include "game/remote/DecimalNumber.h"
#include "game/remote/GameSettings.h"
#include "game/remote/IPData.h"
#include "game/remote/JsonNesting.h"
#include "game/remote/PlistORBControler.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// The limit is inclusive and the outermost bracket is level 1, so "{}" needs a limit of 1.
TEST(JsonNesting, CountsBracketsOutsideStringsOnly) {
    struct Case {
        const char* text;
        int limit;
        bool within;
    };
    // In "[[1],[2,[3]]]" the depth runs 1, 2, 1, 2, 3, so the peak of 3 passes a limit of 3 and
    // fails a limit of 2. The text need not be valid JSON: unclosed brackets count as well, and
    // text without brackets passes a limit of 0.
    const Case cases[] = {
        {"{}", 1, true},
        {"{}", 0, false},
        {"[[1],[2,[3]]]", 3, true},
        {"[[1],[2,[3]]]", 2, false},
        {R"({"a":"[[[[["})", 1, true},  // brackets in a string
        {R"({"a":"\\"}[[)", 2, true},   // an escaped back-slash ends the string
        {R"({"a":"\"[[[["})", 1, true}, // an escaped quote does not
        {R"({"a":{"b":{"c":1}}})", 3, true},
        {R"({"a":{"b":{"c":{}}}})", 3, false},
        {"no json at all", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jsonNestsWithin(c.text, c.limit), c.within) << c.text;
}

TEST(DecimalNumber, Int32) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Empty braces stand for an empty optional, a refused text. Outer white space and one sign are
    // accepted, but the rest must be digits to the end. 2147483648 is one past the largest value
    // and is refused, not wrapped.
    const Case cases[] = {{"0", 0},
                          {"10", 10},
                          {" 7\n", 7},
                          {"-5", -5},
                          {"+5", 5},
                          {"2147483647", 2147483647},
                          {"-2147483648", INT32_MIN},
                          {"2147483648", {}},
                          {"", {}},
                          {"  ", {}},
                          {"1.0", {}},
                          {"12abc", {}},
                          {"abc", {}},
                          {"+-1", {}},
                          {"0x10", {}},
                          {"1 2", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(DecimalNumber::parseInt32(c.text), c.value);
    }
}

TEST(DecimalNumber, FloatIgnoresTheDeviceLocale) {
    // A locale that writes decimal commas must not change how documents are read.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed because a later setlocale call may overwrite the string that the returned
    // pointer refers to.
    std::string saved = before ? before : "C";
    // If this locale is not installed, the call changes nothing and the two checks run under the
    // previous locale, where they must hold as well.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(DecimalNumber::parseFloat("1.5"), 1.5f);
    EXPECT_EQ(DecimalNumber::parseFloat("1,5"), std::nullopt);
    // The locale is process-wide, so it is put back for the tests that follow. The checks above
    // are EXPECTs, which don't return early and so can't skip this.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(DecimalNumber::parseFloat(" -0.25 "), -0.25f);
    EXPECT_EQ(DecimalNumber::parseFloat("nan"), std::nullopt);
    // The largest float is about 3.4e38; a larger number is refused instead of becoming infinity.
    EXPECT_EQ(DecimalNumber::parseFloat("1e39"), std::nullopt);
}

TEST(DecimalNumber, FloatTakesPlainDecimalsOnly) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Digits may be missing on one side of the point but not on both: ".5" and "5." are read, "."
    // is not. "1e-50" is too small for a float and is refused, while "0e-50" is a true zero and is
    // accepted. "3.4028236e38" lies just above the largest float.
    const Case cases[] = {
        {"2", 2.0f},       {"+2.5", 2.5f},  {".5", 0.5f},        {"5.", 5.0f},    {"-.5e1", -5.0f},
        {"3E2", 300.0f},   {"1e-2", 0.01f}, {"-0", -0.0f},       {"0e-50", 0.0f}, {"00012", 12.0f},
        {"1e-40", 1e-40f}, // below normal, still a float
        {"1e-50", {}},     {"1e", {}},      {"1e+", {}},         {".", {}},       {"-", {}},
        {"0x10", {}},      {"inf", {}},     {"-infinity", {}},   {"1.5.2", {}},   {"1 .5", {}},
        {"--1", {}},       {"+-1", {}},     {"3.4028236e38", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Compares exactly, without a tolerance. Since -0.0f equals 0.0f, the sign of a zero is
        // not checked.
        EXPECT_EQ(DecimalNumber::parseFloat(c.text), c.value);
    }
}

TEST(IPData, ReadsStatusAndCountryByNameOnly) {
    struct Case {
        const char* name;
        std::string json;
        const char* status;
        const char* code;
    };
    wn::log::setEchoToStderr(false);
    // A refused answer leaves both fields empty, even when status and code came before the fault.
    // The enclosing object is one level, so 63 nested arrays make 64 and pass, while 64 make 65
    // and are refused. 1e400 exceeds a double's range of about 1.8e308 and costs the whole answer,
    // though nobody reads that member.
    const Case cases[] = {
        {"success", R"({"status":"success","countryCode":"IN"})", "success", "IN"},
        {"other members ignored",
         R"({"message":"x","countryCode":"DE","query":"1.2.3.4","status":"success"})", "success", "DE"},
        {"failure without a code", R"({"status":"fail","message":"reserved range"})", "fail", ""},
        {"code not a string", R"({"status":"success","countryCode":49})", "success", ""},
        {"not an object", R"(["success","IN"])", "", ""},
        {"not JSON", "<html>busy</html>", "", ""},
        {"empty", "", "", ""},
        {"nested at the limit",
         R"({"status":"success","countryCode":"IN","x":)" + std::string(63, '[') + std::string(63, ']') + "}",
         "success", "IN"},
        {"nested past the limit",
         R"({"status":"success","countryCode":"IN","x":)" + std::string(64, '[') + std::string(64, ']') + "}",
         "", ""},
        {"brackets in strings do not count",
         R"({"status":"success","countryCode":"IN","x":")" + std::string(200, '{') + R"("})", "success",
         "IN"},
        {"half a million deep", std::string(500000, '['), "", ""},
        {"number past a double's range", R"({"status":"success","countryCode":"IN","n":1e400})", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPData d = IPData::fromJson(c.json);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.countryCode, c.code);
        // The background route must agree with the direct one on the same text, refused answers
        // included.
        IPData background = IPData::parseInBackground(c.json).get();
        EXPECT_EQ(background.status, d.status);
    }
}

TEST(GameSettings, ReadsStringsAndFallsBackOnFaults) {
    wn::log::setEchoToStderr(false);
    wn::log::Capture cap;
    GameSettings s = GameSettings::parse(R"({"a":"http://x","n":5})", "settings.json");
    EXPECT_EQ(s.getString("a"), "http://x");
    EXPECT_EQ(s.getString("missing", "dflt"), "dflt");
    // An absent setting quietly gives the default; only one of the wrong type is logged.
    EXPECT_FALSE(cap.contains("missing"));
    EXPECT_EQ(s.getString("n", "dflt"), "dflt");
    EXPECT_TRUE(cap.contains("settings.json: setting \"n\" is not a string"));

    // One text is no JSON at all, the other is valid JSON but not an object. Both give settings
    // without entries, and both are logged.
    for (const char* broken : {"{not json", "[1,2]"}) {
        SCOPED_TRACE(broken);
        // The message logged above also contains "settings.json", so without clearing, the last
        // check would pass on it.
        cap.clear();
        GameSettings b = GameSettings::parse(broken, "settings.json");
        EXPECT_FALSE(b.has("a"));
        EXPECT_EQ(b.getString("a", "dflt"), "dflt");
        EXPECT_TRUE(cap.contains("settings.json"));
    }
}

TEST(GameSettings, ShippedAddressesPointAtTheDevelopmentServerOnLoopback) {
    wn::Resources res(WORDNEST_SOURCE_DIR "/content");
    GameSettings s = GameSettings::load(res);
    for (std::string_view key : {GameSettings::remoteConfigIndexUrl, GameSettings::ipLookupEndpoint,
                                 GameSettings::feedbackFormUrl}) {
        SCOPED_TRACE(std::string(key));
        const std::string v = s.getString(key);
        EXPECT_TRUE(PlistORBControler::isHttpAddress(v)) << v;
        EXPECT_EQ(v.rfind("http://127.0.0.1:", 0), 0u) << v;
    }
}

TEST(PlistORBControler, OnlyWebAddressesCount) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {{"http://h/json/", true},      {"HTTPS://h", true},  {"https://", false},
                          {"file:///etc/passwd", false}, {"ftp://h/x", false}, {"javascript:alert(1)", false},
                          {"//h/json/", false},          {"", false},          {" http://h", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(PlistORBControler::isHttpAddress(c.address), c.ok);
    }
}

} // namespace
