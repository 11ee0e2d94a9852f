/*
 * Checks how property-list XML becomes typed values in document order, and how faulty text is
 * turned down. A helper wraps the body of a dict into a whole document, which goes to the reader's
 * constructor or to Load. Either way the result shows in ok() and error(), and the tests that read
 * values assert ok() first. Values are then reached by find() and an accessor for one kind, which
 * gives a null pointer when the value is of another kind. The last test reads a list from the
 * source tree instead of text written here.
 */
#include "game/remote/PlistReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The body lands directly inside the top-level dict and is not checked, so a test can also pass a
// faulty one, such as a key without a value.
std::string plist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + dictBody +
           "\n</dict>\n</plist>\n";
}

TEST(PlistReader, ReadsEveryValueKind) {
    PlistReader r(plist(R"(
        <key>name</key><string>Garden Words</string>
        <key>count</key><integer>-42</integer>
        <key>version</key><real>2.5</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>nested</key><dict><key>inner</key><string>deep</string></dict>
        <key>list</key><array><string>a</string><string>b</string><integer>7</integer></array>)"));
    ASSERT_TRUE(r.ok()) << r.error();
    // Only top-level keys count: "inner" and the three array items are not among the seven.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(*r.find("name")->asString(), "Garden Words");
    EXPECT_EQ(*r.find("count")->asInteger(), -42);
    EXPECT_FLOAT_EQ(*r.find("version")->asReal(), 2.5f);
    EXPECT_TRUE(*r.find("on")->asBoolean());
    EXPECT_FALSE(*r.find("off")->asBoolean());
    // A nested dict is a PlistReader itself, so it is searched in the same way as the document.
    const PlistReader* nested = r.find("nested")->asDict();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(*nested->find("inner")->asString(), "deep");

    // Two strings and an integer, in document order, each of its own kind.
    const auto* list = r.find("list")->asArray();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(*(*list)[0].asString(), "a");
    EXPECT_EQ(*(*list)[1].asString(), "b");
    EXPECT_EQ((*list)[2].asString(), nullptr);
    EXPECT_EQ(*(*list)[2].asInteger(), 7);

    // A value is only what it is: asking for another kind gives nothing.
    EXPECT_EQ(r.find("count")->asString(), nullptr);
    EXPECT_EQ(r.find("name")->asDict(), nullptr);
    EXPECT_EQ(r.find("missing"), nullptr);
}

TEST(PlistReader, RepeatedKeyKeepsTheLastValueAtItsFirstPlace) {
    // The second A comes after B. It replaces the value but keeps the place, so the keys read A, B
    // and not B, A.
    PlistReader r(plist("<key>A</key><string>first</string><key>B</key><integer>1</integer>"
                        "<key>A</key><string>second</string>"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r.find("A")->asString(), "second");
    EXPECT_EQ(r.keys(), (std::vector<std::string>{"A", "B"}));
}

TEST(PlistReader, KeysKeepDocumentOrderAndAnyElementNameServesAsKey) {
    // Children of a dict are read in pairs, and the first of a pair gives the key by its text,
    // whatever its tag: <name>m</name> works like <key>m</key>.
    PlistReader r(plist("<key>z</key><true/><name>m</name><string>x</string><key>a</key><false/>"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.keys(), (std::vector<std::string>{"z", "m", "a"}));
}

TEST(PlistReader, TextIsReadAsWritten) {
    // Spaces belong to strings and keys but not to numbers: " 12 " reads as 12, while its key is
    // found only with the spaces around it.
    PlistReader r(plist(R"(<key>spaces</key><string>  two  inner  </string>
        <key>blank</key><string>   </string>
        <key>empty</key><string/>
        <key>escaped</key><string>fish &amp; chips &lt;3</string>
        <key>cdata</key><string><![CDATA[<not a tag>]]></string>
        <key>url</key><string>https://example.com/a?b=1&amp;c=2</string>
        <key> padded key </key><integer> 12 </integer>)"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r.find("spaces")->asString(), "  two  inner  ");
    EXPECT_EQ(*r.find("blank")->asString(), "   ");
    EXPECT_EQ(*r.find("empty")->asString(), "");
    EXPECT_EQ(*r.find("escaped")->asString(), "fish & chips <3");
    EXPECT_EQ(*r.find("cdata")->asString(), "<not a tag>");
    EXPECT_EQ(*r.find("url")->asString(), "https://example.com/a?b=1&c=2");
    EXPECT_EQ(*r.find(" padded key ")->asInteger(), 12);
}

TEST(PlistReader, NumbersAtTheEdgesOfTheirRange) {
    // The integers are the two ends of the 32-bit range. A leading plus, an exponent, a real
    // without a fraction and one without a digit before the point are accepted as well.
    PlistReader r(
        plist("<key>max</key><integer>2147483647</integer><key>min</key><integer>-2147483648</integer>"
              "<key>plus</key><integer>+5</integer><key>exp</key><real>1.5e3</real>"
              "<key>whole</key><real>-2</real><key>point</key><real>.25</real>"));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r.find("max")->asInteger(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied only after the literal is read.
    EXPECT_EQ(*r.find("min")->asInteger(), -2147483647 - 1);
    EXPECT_EQ(*r.find("plus")->asInteger(), 5);
    EXPECT_FLOAT_EQ(*r.find("exp")->asReal(), 1500.f);
    EXPECT_FLOAT_EQ(*r.find("whole")->asReal(), -2.f);
    EXPECT_FLOAT_EQ(*r.find("point")->asReal(), 0.25f);
}

TEST(PlistReader, FaultyDocumentsFailAndLeaveNothingBehind) {
    // Opening and closing tags match in number, so the text is well-formed and its depth, two
    // arrays more than maxDepth, is the only fault.
    std::string deep;
    for (int i = 0; i < PlistReader::maxDepth + 2; ++i)
        deep += "<array>";
    for (int i = 0; i < PlistReader::maxDepth + 2; ++i)
        deep += "</array>";
    struct Case {
        const char* name;
        std::string text;
        std::string errorStart;
    };
    // Some cases sit right past a limit: 2147483648 is one more than the largest 32-bit integer,
    // and 1e60 fits a double but not a float. The cases with a date or a key without value inside
    // a container show that a fault further down fails the whole document.
    const Case cases[] = {
        {"not XML", "this is not a plist", "Not well-formed XML"},
        {"unclosed element", "<plist><dict><key>a</key><string>x</dict></plist>", "Not well-formed XML"},
        {"empty text", "", "Not well-formed XML"},
        {"other root", "<list><dict/></list>", "The root element is not \"plist\""},
        {"no dict", "<plist><array/></plist>", "The plist holds no \"dict\""},
        {"key without value", plist("<key>a</key><string>x</string><key>b</key>"),
         "The key \"b\" has no value"},
        {"integer text", plist("<key>n</key><integer>twelve</integer>"), "Not an integer: \"twelve\""},
        {"integer with fraction", plist("<key>n</key><integer>1.5</integer>"), "Not an integer"},
        {"integer too large", plist("<key>n</key><integer>2147483648</integer>"), "Not an integer"},
        {"empty integer", plist("<key>n</key><integer/>"), "Not an integer"},
        {"real text", plist("<key>r</key><real>one</real>"), "Not a real number"},
        {"real infinite", plist("<key>r</key><real>inf</real>"), "Not a real number"},
        {"real beyond float", plist("<key>r</key><real>1e60</real>"), "Not a real number"},
        {"date", plist("<key>d</key><date>2024-01-01T00:00:00Z</date>"), "Unsupported"},
        {"data", plist("<key>d</key><data>AAEC</data>"), "Unsupported"},
        {"date inside an array", plist("<key>l</key><array><string>a</string><date>x</date></array>"),
         "Unsupported"},
        {"date inside a dict", plist("<key>o</key><dict><key>when</key><date>x</date></dict>"),
         "Unsupported"},
        {"odd children in a nested dict", plist("<key>o</key><dict><key>lonely</key></dict>"), "The key"},
        {"nested too deeply", plist("<key>deep</key>" + deep), "Nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlistReader r;
        // The entry put in beforehand shows that a failed Load also drops what the reader held,
        // instead of leaving old values to be taken for new ones.
        r.set("stale", PlistValue::fromString("from before"));
        EXPECT_FALSE(r.Load(c.text));
        EXPECT_FALSE(r.ok());
        // With position 0, rfind can match only at the very start, so errorStart works as a prefix
        // and the message may go on after it.
        EXPECT_EQ(r.error().rfind(c.errorStart, 0), 0u) << r.error();
        EXPECT_TRUE(r.empty());
        EXPECT_EQ(r.find("stale"), nullptr);
    }
}

TEST(PlistReader, UnsupportedIsTheWholeMessage) {
    PlistReader r(plist("<key>d</key><date>2024-01-01T00:00:00Z</date>"));
    // The cases above compare only the beginning of the message and would let a longer one pass;
    // this compares all of it.
    EXPECT_EQ(r.error(), "Unsupported");
}

TEST(PlistReader, NestingUpToTheLimitIsRead) {
    std::string text = "<key>deep</key>";
    // Counting from 1 gives maxDepth - 1 arrays, which together with the surrounding dict makes
    // maxDepth nested containers.
    for (int i = 1; i < PlistReader::maxDepth; ++i)
        text += "<array>";
    text += "<string>bottom</string>";
    for (int i = 1; i < PlistReader::maxDepth; ++i)
        text += "</array>";
    PlistReader r(plist(text));
    ASSERT_TRUE(r.ok()) << r.error();
    const PlistValue* v = r.find("deep");
    // Goes down through as many arrays as were opened above. The null check comes before front(),
    // so a value of the wrong kind ends the test there.
    for (int i = 1; i < PlistReader::maxDepth; ++i) {
        ASSERT_NE(v->asArray(), nullptr);
        v = &v->asArray()->front();
    }
    EXPECT_EQ(*v->asString(), "bottom");
}

TEST(PlistReader, LoadReplacesEarlierContent) {
    PlistReader r(plist("<key>old</key><string>x</string>"));
    // The second document shares no key with the first, so a reader that merged them would list
    // "old" as well.
    ASSERT_TRUE(r.Load(plist("<key>new</key><string>y</string>")));
    EXPECT_EQ(r.keys(), (std::vector<std::string>{"new"}));
    EXPECT_TRUE(r.ok());
}

TEST(PlistReader, ReadsTheExampleHouseAdList) {
    std::ifstream in(WORDNEST_SOURCE_DIR "/content/remote/ads/AdList.plist");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. If the file cannot be opened the text is empty, which the reader refuses, so
    // the ok() check below fails.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlistReader r(text);
    ASSERT_TRUE(r.ok()) << r.error();
    // The switch and at least one ad.
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r.keys().front(), "AllowCustomAd");
    EXPECT_TRUE(*r.find("AllowCustomAd")->asBoolean());
    // Key 0 is the switch, so the ads begin at 1 and their pictures are numbered one lower: the ad
    // at key 1 must link to /ads/Ad0.jpg.
    for (size_t i = 1; i < r.keys().size(); ++i) {
        SCOPED_TRACE(r.keys()[i]);
        const PlistReader* ad = r.find(r.keys()[i])->asDict();
        ASSERT_NE(ad, nullptr);
        // Checked first because the line below dereferences the result of find().
        ASSERT_TRUE(ad->contains("AdSSLink"));
        EXPECT_NE(ad->find("AdSSLink")->asString()->find("/ads/Ad" + std::to_string(i - 1) + ".jpg"),
                  std::string::npos);
    }
}

} // namespace
