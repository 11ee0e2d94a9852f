/*
 * Feeds literal property-list text to PlistDataBinary::ManipulateXMLString and compares the flat
 * string dictionary, or the refusal message, that comes back. The tables show a scanner that pairs
 * by position: the first key takes the first string or integer value, the second key the second,
 * whatever stands between them. That is why there are tests for shifted pairs, for too few values
 * and for repeated keys next to those for plain layouts. The last test runs the same scanner over
 * the example documents on disk.
 */
#include "game/remote/PlistDataBinary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Map = PlistDataBinary::FlatDictionary;

// An empty optional means the document was refused; an empty map is a successful scan that found
// no keys. Tests that don't look at the message leave error null.
std::optional<Map> scan(const std::string& text, std::string* error = nullptr) {
    return PlistDataBinary::ManipulateXMLString(text, error);
}

TEST(PlistScanner, PairsKeysWithStringAndIntegerValuesInAnyLayout) {
    struct Case {
        const char* name;
        std::string text;
        Map expected;
    };
    // Values come back as text, integers too: -3 is expected as the string "-3". Text without a
    // single key, even "hello", counts as read and gives an empty map.
    const Case cases[] = {
        {"indented document",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
         "\t<key>Show_Popup_Ads</key>\n\t<integer>1</integer>\n"
         "\t<key>CanRate_</key>\n\t<string>YES</string>\n</dict>\n</plist>\n",
         {{"Show_Popup_Ads", "1"}, {"CanRate_", "YES"}}},
        {"one line",
         "<plist><dict><key>a</key><string>x</string><key>b</key><integer>-3</integer></dict></plist>",
         {{"a", "x"}, {"b", "-3"}}},
        {"inner spaces stay, outer ones go",
         "<dict><key>  spaced key </key><string>  two  words  "
         "</string><key>z</key><string>last</string></dict>",
         {{"spaced key", "two  words"}, {"z", "last"}}},
        {"values across lines are trimmed",
         "<dict><key>k</key><string>\n  value\n  </string>\n</dict>",
         {{"k", "value"}}},
        {"empty value in the middle",
         "<dict><key>a</key><string></string><key>b</key><string>x</string></dict>",
         {{"a", ""}, {"b", "x"}}},
        // The last value of the document, empty: the empty string, not the value before it.
        {"empty last value",
         "<dict><key>a</key><string>x</string><key>b</key><string></string></dict>",
         {{"a", "x"}, {"b", ""}}},
        {"empty last value with spaces",
         "<dict><key>a</key><string>x</string><key>b</key><string>  </string>\n</dict>",
         {{"a", "x"}, {"b", ""}}},
        {"entities stay as written",
         "<dict><key>u</key><string>a?b=1&amp;c=2</string></dict>",
         {{"u", "a?b=1&amp;c=2"}}},
        {"no keys at all", "<plist><dict></dict></plist>", {}},
        {"not even XML", "hello", {}},
        {"numbers as keys (the index document)",
         "<dict><key>-1</key><string>http://h/fallback</string><key>23</key><string>http://h/info</string></"
         "dict>",
         {{"-1", "http://h/fallback"}, {"23", "http://h/info"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto got = scan(c.text, &error);
        // The assertion guards the dereference below it. It leaves the whole test, so the cases
        // after a refused one don't run.
        ASSERT_TRUE(got) << error;
        EXPECT_EQ(*got, c.expected);
    }
}

TEST(PlistScanner, ValuesOfOtherKindsShiftThePairingUntilItFails) {
    // A boolean adds a key without a value: every later key takes the next value.
    auto shifted = scan("<dict><key>on</key><true/><key>a</key><string>x</string>"
                        "<key>b</key><string>y</string><key>c</key><integer>3</integer></dict>");
    EXPECT_FALSE(shifted) << "four keys, three values";

    // With a value to spare the shift is silent: the key keeps the boolean's text
    // (the scanner knows no elements) and takes a's value; a takes the next one.
    auto spare =
        scan("<dict><key>on</key><true/><key>a</key><string>x</string></dict><string>extra</string>");
    ASSERT_TRUE(spare);
    EXPECT_EQ(*spare, (Map{{"on<true/>", "x"}, {"a", "extra"}}));
}

TEST(PlistScanner, RefusesDocumentsItCannotPair) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // A real is not counted as a value, hence 1 key and 0 values. Keys are compared after
    // trimming, so " a " collides with "a" and the message quotes the trimmed form.
    const Case cases[] = {
        {"fewer values than keys", "<dict><key>a</key><string>x</string><key>b</key></dict>",
         "2 keys but only 1 string or integer values"},
        {"real value", "<dict><key>a</key><real>1.5</real></dict>",
         "1 keys but only 0 string or integer values"},
        {"same key twice", "<dict><key>a</key><string>x</string><key>a</key><string>y</string></dict>",
         "The key \"a\" appears twice"},
        {"same key after trimming",
         "<dict><key>a</key><string>x</string><key> a </key><string>y</string></dict>",
         "The key \"a\" appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(scan(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PlistScanner, ReadsEveryExampleDocumentOfTheDevelopmentServer) {
    namespace fs = std::filesystem;
    // Counts the documents scanned, so that a wrong directory or filter can't let the loop pass
    // without reading anything.
    int read = 0;
    for (const auto& e : fs::recursive_directory_iterator(WORDNEST_SOURCE_DIR "/content/remote")) {
        // The house-ad list holds booleans and dictionaries: the structured reader's job.
        if (e.path().extension() != ".plist" || e.path().filename() == "AdList.plist") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto got = scan(text, &error);
        ASSERT_TRUE(got) << error;
        // Success alone proves little, because text without keys also scans successfully to an
        // empty map.
        EXPECT_FALSE(got->empty());
        ++read;
    }
    // 1 + 1 + 1 + 9 + 1 = 13. Adding or removing an example document means changing this number.
    EXPECT_EQ(read, 13); // index, info, fallback, nine game-data documents, house-ad index
}

} // namespace
