#include "game/story/LocationFile.h"

#include <gtest/gtest.h>

namespace {

// Text that is not a readable location is refused with a message, never thrown
// past the reader (a number beyond a double's range is no syntax error, so it
// takes its own path through the JSON library).
TEST(LocationFileJson, UnreadableTextIsRefusedWithAMessage) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{\"location\": \"decor1\",\n \"total_levels\": 1e400}", "story/x.json: malformed JSON"},
        {"{\"location\": \n", "story/x.json: line 2: malformed JSON"},
        {"", "story/x.json: line 1: malformed JSON"},
    };
    for (const Case& c : cases) {
        std::string fault;
        EXPECT_FALSE(LocationFile::parse(c.text, "story/x.json", fault)) << c.text;
        EXPECT_EQ(fault, c.says) << c.text;
    }
}

} // namespace
