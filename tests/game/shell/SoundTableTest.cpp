// A sound table that is empty or holds a malformed entry says which table and
// which entry, keeps every good entry, and never stops the game.
#include "engine/platform/Log.h"
#include "game/shell/SoundsData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds short JSON texts to SoundsData::parse under the table name sfx.json and judges the result
// from two sides: the entries left in AllSounds and the lines caught in the log. The first test
// runs one row per kind of fault, the second looks at the volumes actually stored. Entry numbers
// in the messages count from 1. An entry without a usable name, or repeating one, is dropped,
// while a wrongly typed loop, volume or clip leaves its entry in the table.
TEST(SoundTable, FaultsNameTheTableAndTheEntry) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t entries;               // entries kept
        // Each text may stand anywhere in the log. An empty list demands a log with nothing in it
        // at all.
        std::vector<std::string> expected; // in the log
    };
    const Case cases[] = {
        {"good", R"({"AllSounds":[{"sName":"hint","clip":"hint.wav","loop":false,"voulme":0.5}]})", 1, {}},
        {"empty file", "", 0, {"sfx.json: not a sound table", "the file is empty"}},
        {"not JSON", "{\"AllSounds\": [", 0, {"sfx.json: not a sound table"}},
        {"no entries", R"({"AllSounds":[]})", 0, {"sfx.json: the sound table has no entries"}},
        {"entry without a name",
         R"({"AllSounds":[{"clip":"a.wav"},{"sName":"hint"}]})",
         1,
         {"sfx.json: entry 1 has no sName"}},
        {"unknown name",
         R"({"AllSounds":[{"sName":"hint"},{"sName":"whistle"}]})",
         1,
         {"sfx.json: entry 2 names an unknown sound whistle"}},
        {"loop of the wrong type",
         R"({"AllSounds":[{"sName":"hint","loop":"yes"}]})",
         1,
         {"sfx.json: entry 1 (hint): \"loop\" is not true or false"}},
        {"volume of the wrong type",
         R"({"AllSounds":[{"sName":"shuffle","voulme":"loud"}]})",
         1,
         {"sfx.json: entry 1 (shuffle): \"voulme\" is not a number"}},
        {"clip of the wrong type",
         R"({"AllSounds":[{"sName":"hint"},{"sName":"shuffle","clip":7}]})",
         2,
         {"sfx.json: entry 2 (shuffle): \"clip\" is not a file name"}},
        {"entry not an object", R"({"AllSounds":[3]})", 0, {"sfx.json: entry 1 has no sName"}},
        {"name given twice",
         R"({"AllSounds":[{"sName":"hint"},{"sName":"shuffle"},{"sName":"hint","voulme":0.2}]})",
         2,
         {"sfx.json: entry 3 (hint) repeats the name of entry 1; entry 1 is kept and this one ignored"}},
        {"volume below 0",
         R"({"AllSounds":[{"sName":"hint","voulme":-5}]})",
         1,
         {"sfx.json: entry 1 (hint): \"voulme\" -5 is outside 0 to 1; using 0"}},
        {"volume far above 1",
         R"({"AllSounds":[{"sName":"hint","voulme":1e308}]})",
         1,
         {"sfx.json: entry 1 (hint): \"voulme\" 1e+308 is outside 0 to 1; using 1"}},
        {"number past a double's range",
         R"({"AllSounds":[{"sName":"hint","voulme":1e400}]})",
         0,
         {"sfx.json: not a sound table"}},
    };
    wn::log::setEchoToStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row and before the parse, so one row's lines cannot satisfy the next.
        wn::log::Capture log;
        SoundsData data;
        EXPECT_NO_THROW(data = SoundsData::parse(c.text, "/nowhere", nullptr, "sfx.json"));
        EXPECT_EQ(data.AllSounds.size(), c.entries);
        if (c.expected.empty()) {
            EXPECT_EQ(log.all(), "");
        }
        for (const std::string& line : c.expected)
            EXPECT_TRUE(log.contains(line)) << line << "\n" << log.all();
    }
}

// 1e300 fits a double but lies far past float's largest value, about 3.4e38, so the limit has to
// apply before the number is narrowed to float.
TEST(SoundTable, OutOfRangeVolumesAreClamped) {
    wn::log::setEchoToStderr(false);
    SoundsData data = SoundsData::parse(
        R"({"AllSounds":[{"sName":"hint","voulme":1e300},{"sName":"shuffle","voulme":-2}]})", "", nullptr,
        "sfx.json");
    // Stops here on a wrong count, because the lines below index both entries.
    ASSERT_EQ(data.AllSounds.size(), 2u);
    EXPECT_EQ(data.AllSounds[0].voulme, 1.0f);
    EXPECT_EQ(data.AllSounds[1].voulme, 0.0f);
    const SoundsData twice =
        SoundsData::parse(R"({"AllSounds":[{"sName":"hint","voulme":0.3},{"sName":"hint","voulme":0.9}]})",
                          "", nullptr, "sfx.json");
    // find gives a pointer, so a missing entry must end the test before the next line dereferences
    // it.
    ASSERT_NE(twice.find(SoundsNames::Sound::hint), nullptr);
    EXPECT_EQ(twice.find(SoundsNames::Sound::hint)->voulme, 0.3f) << "the first entry of a name plays";
}

} // namespace
