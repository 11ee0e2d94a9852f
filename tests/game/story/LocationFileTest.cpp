// The story file rules on the shipped lounge: it passes as it is, and each
// kind of fault, made by one change to it, is refused with its one line.
#include "game/story/LocationFile.h"
#include "tests/support/ShippedStory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

using nlohmann::json;

namespace {

// Takes the shipped decor1 story as JSON, changes it and checks what LocationFile makes of it.
// Each call parses the text again, so a change made for one case never reaches the next. Most
// tests go through parse, which yields a location or leaves one message in fault. The price test
// instead edits an already parsed location and calls check, which returns a list and so shows how
// many faults there are.
json lounge() {
    return json::parse(wn::test::shippedStoryText("decor1"));
}

} // namespace

// The counts 14 and 13 pin the shipped content: adding a level or a piece of furniture means
// changing them here, and the total_levels case below too.
TEST(LocationFile, TheShippedLoungeIsSound) {
    std::string fault;
    auto d = LocationFile::parse(lounge().dump(), "story/decor1.json", fault);
    ASSERT_TRUE(d) << fault;
    EXPECT_EQ(d->story.story_level_system.front().level_system.size(), 14u);
    EXPECT_EQ(d->furniture.size(), 13u);
    EXPECT_TRUE(LocationFile::check(*d).empty());
}

TEST(LocationFile, EachFaultIsRefusedWithItsLine) {
    struct Case {
        const char* name;
        // Edits the case's own copy in place, before it is turned back into text for parse.
        std::function<void(json&)> change;
        // Only a part of the message; the file name in front of it is checked separately for every
        // case.
        const char* fault;
    };
    // JSON indexes count from 0 and messages from 1, so level_system[3] is reported as level 4.
    const Case cases[] = {
        {"price", [](json& j) { j["level_system"][3]["object_price"] = 6; },
         "location 1 level 4: price 6 is outside 1 to 5"},
        {"falling price",
         [](json& j) {
             // Both prices stay within 1 to 5, so only the order is broken: level 6 costs 3 and
             // level 7 then costs 1.
             j["level_system"][5]["object_price"] = 3;
             j["level_system"][6]["object_price"] = 1;
         },
         "level 7: price 1 falls below"},
        {"dear cleaning", [](json& j) { j["level_system"][0]["object_price"] = 4; },
         "level 1: the first cleaning costs more than 3"},
        {"task order", [](json& j) { std::swap(j["level_with_tasks"][2], j["level_with_tasks"][3]); },
         "level 3: its task button is for level 4"},
        {"unknown speaker",
         [](json& j) { j["level_system"][1]["dialogues_system_level_based"][0]["id"] = "zed"; },
         "level 2: unknown speaker id \"zed\""},
        {"no last line",
         [](json& j) {
             j["level_system"][3]["dialogues_system_level_based"][0]["dynamic_dialogues"][0]
              ["last_dialogue"] = false;
         },
         "level 4: the final line (only) must carry last_dialogue"},
        {"furniture for no level",
         [](json& j) {
             // Copying a real piece keeps its other fields valid, which leaves level 40, of 14, as
             // the thing to refuse.
             json extra = j["furniture"][0];
             extra["furniture_name"] = "Extra";
             extra["lvl"] = 40;
             j["furniture"].push_back(extra);
         },
         "furniture \"Extra\" is for no level"},
        {"total", [](json& j) { j["total_levels"] = 13; }, "total_levels is 13 but there are 14 levels"},
        // The story end stores the number as an int: one that does not fit is refused here.
        {"story number beyond int", [](json& j) { j["story_name"] = "99999999999999999999"; },
         "story_name \"99999999999999999999\" is not a location number"},
        {"story number just beyond int", [](json& j) { j["story_name"] = "2147483648"; },
         "story_name \"2147483648\" is not a location number"},
        {"story number zero", [](json& j) { j["story_name"] = "0"; },
         "story_name \"0\" is not a location number"},
        {"two variants", [](json& j) { j["furniture"][1]["variants"].erase(2); },
         "furniture Rug has 2 variants, not 3"},
        // Top-level parts are named by their list alone, not "room.room[0]".
        {"bad colour", [](json& j) { j["room"][0]["color"] = "brown"; },
         ": room[0].color \"brown\" is not #RRGGBB"},
        {"bad dust shape", [](json& j) { j["dust"][0]["shape"] = "cone"; },
         ": dust[0].shape \"cone\" is not box, cylinder, wedge, sphere or plane"},
        {"wall", [](json& j) { j["room"][3].erase("outward"); }, "is a wall without \"outward\""},
        {"icon", [](json& j) { j["level_with_tasks"][1]["icon"] = "spaceship"; },
         "level 2: unknown icon \"spaceship\""},
        {"file name", [](json& j) { j["location"] = "decor9"; },
         "\"location\" is \"decor9\" but the file is decor1.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = lounge();
        c.change(j);
        std::string fault;
        EXPECT_FALSE(LocationFile::parse(j.dump(2), "story/decor1.json", fault));
        // rfind with position 0 can match only at the very start, so this demands that the message
        // open with the file name.
        EXPECT_EQ(fault.rfind("story/decor1.json: ", 0), 0u) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(LocationFile, APriceOutOfRangeIsTheOnlyFaultReported) {
    // Level 4 of the lounge at 6 keys: the levels after it (2 to 5 keys) do not
    // fall below anything real, so only level 4 is at fault.
    for (int price : {6, 0}) {
        SCOPED_TRACE(price);
        std::string fault;
        auto d = LocationFile::parse(lounge().dump(), "story/decor1.json", fault);
        ASSERT_TRUE(d) << fault;
        // Set on the parsed struct, since parse would refuse such a price and give no location to
        // check. At 0 the level also drops below the one before it, yet the range fault must stand
        // alone.
        d->story.story_level_system.front().level_system[3].object_price = price;
        auto faults = LocationFile::check(*d);
        ASSERT_EQ(faults.size(), 1u) << faults.back();
        EXPECT_NE(faults[0].find("level 4: price " + std::to_string(price) + " is outside 1 to 5"),
                  std::string::npos)
            << faults[0];
    }
}

// The stray bracket is on the fourth line, counting the blank third one, so the reported number
// must include empty lines.
TEST(LocationFile, MalformedJsonNamesItsLine) {
    std::string fault;
    EXPECT_FALSE(LocationFile::parse("{\n\"a\": 1,\n\n  ]\n}", "story/decor5.json", fault));
    EXPECT_EQ(fault, "story/decor5.json: line 4: malformed JSON");
}
