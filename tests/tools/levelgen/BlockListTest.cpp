/*
 * Feeds block-list text straight to the parser and checks both the words kept and the result
 * returned, then uses a log capture to check that a rejected entry is reported by file and line.
 */
#include "tools/levelgen/BlockList.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

namespace wn::levelgen {
namespace {

TEST(BlockList, ParsesTheSharedFormat) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> words;
    };
    // Expected words are in sorted order, whatever their order in the text.
    const Case cases[] = {
        {"# heading\nfoo\n\nbar\n", true, {"bar", "foo"}},
        {"foo\r\nbar\r\n", true, {"bar", "foo"}}, // written on Windows
        {"foo", true, {"foo"}},                   // no final newline
        {"#foo\n# bar\n", true, {}},
        {"foo\nBar\nba z\nqux\n", false, {"foo", "qux"}}, // bad lines are reported and skipped
    };
    log::setEchoToStderr(false);
    for (const auto& c : cases) {
        BlockList list;
        EXPECT_EQ(list.parse(c.text, "list.txt"), c.ok) << c.text;
        EXPECT_EQ(std::vector<std::string>(list.words().begin(), list.words().end()), c.words) << c.text;
    }
    log::setEchoToStderr(true);
}

TEST(BlockList, NamesFileAndLineOfABadEntry) {
    log::setEchoToStderr(false);
    log::Capture cap;
    BlockList list;
    EXPECT_FALSE(list.parse("good\n# fine\nNot Good\n", "blocklist.txt"));
    EXPECT_TRUE(cap.contains("blocklist.txt:3"));
    log::setEchoToStderr(true);
}

} // namespace
} // namespace wn::levelgen
