// Where the lounge's characters stand: the story reader takes good places,
// lets bad ones pass with a line naming the file and line and a fallback
// place, and the standing rules catch places no one could stand in.
#include "game/story/LocationFile.h"
#include "tests/support/ShippedStory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using nlohmann::json;

namespace {

// Each call parses the shipped story afresh, so a case can edit its own copy without touching the
// next one's. The cases index straight into it and rely on mia, theo and biscuit being speakers 0,
// 1 and 2.
json lounge() {
    return json::parse(wn::test::shippedStoryText("decor1"));
}

// The line a marker starts on; one that begins with a line break names the line after it.
int lineOf(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    if (at != std::string::npos && marker[0] == '\n') ++at;
    return at == std::string::npos ? 0 : 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

// Looks up a speaker's own place in one dialogue, by the level's number and not its index:
// level_system[3] in the cases is level 4. Null means that dialogue gives the speaker no place.
// The pointer leads into `d`, so it must not outlive it.
const StandPlace* levelPlace(const LocationData& d, int level, const std::string& id) {
    for (const level_system& l : d.story.story_level_system.front().level_system)
        if (l.level == level)
            for (const SpeakerStand& s : l.stand)
                if (s.id == id) return &s.place;
    return nullptr;
}

} // namespace

// Each case edits a good story in one spot, writes it out as text and reads it back, so the
// reader's line numbers can be checked against the very text it was given.
TEST(LocationStand, TheReaderTakesGoodPlacesAndFallsBackFromBadOnes) {
    // The fallback of the speaker at index i: side by side before the camera's target (0, 0, 0 here).
    auto fallback = [](int i) { return StandPlace{{(float(i) - 1) * 0.8f, -1.2f}, 0}; };
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* warning; // "" for none; the line is that of `marker`
        const char* marker;
        std::function<void(const LocationData&)> check;
    };
    const Case cases[] = {
        {"a default place",
         [](json& j) {
             j["speakers"][0]["stand"] = {{"at", {1.5, -2}}, {"facing", 45}};
         },
         "", "",
         [](const LocationData& d) {
             // 1.5, -2 and 45 are all exact as floats, so plain equality holds after the trip
             // through text.
             EXPECT_EQ(d.speakers[0].stand.at.x, 1.5f);
             EXPECT_EQ(d.speakers[0].stand.at.y, -2.0f);
             EXPECT_EQ(d.speakers[0].stand.facing, 45.0f);
         }},
        {"a dialogue's place, facing left out",
         [](json& j) {
             // This replaces the whole object, so theo is the only speaker placed in level 4. The
             // null expected for mia below shows that a dialogue may place some speakers and leave
             // out others.
             j["level_system"][3]["stand"] = {{"theo", {{"at", {0.5, -1.5}}}}};
         },
         "", "",
         [](const LocationData& d) {
             const StandPlace* p = levelPlace(d, 4, "theo");
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->at.x, 0.5f);
             EXPECT_EQ(p->facing, 0.0f);
             EXPECT_EQ(levelPlace(d, 4, "mia"), nullptr);
         }},
        {"no default place", [](json& j) { j["speakers"][1].erase("stand"); },
         "speakers[1] (theo) has no \"stand\"; standing in front of the camera's target",
         "\n      \"name\": \"Theo\"",
         [&](const LocationData& d) {
             // For index 1, (1 - 1) * 0.8 is 0, so theo lands at (0, -1.2), straight before the
             // target. Mia at index 0 would get x = -0.8 and biscuit at index 2 x = 0.8.
             EXPECT_EQ(d.speakers[1].stand.at.x, fallback(1).at.x);
             EXPECT_EQ(d.speakers[1].stand.at.y, fallback(1).at.y);
         }},
        {"a point in words",
         [](json& j) {
             j["speakers"][0]["stand"] = {{"at", "beside the sofa"}};
         },
         "speakers[0].stand (mia) \"at\" is not [x, z]", "\"beside the sofa\"",
         [&](const LocationData& d) { EXPECT_EQ(d.speakers[0].stand.at.x, fallback(0).at.x); }},
        {"facing in words", [](json& j) { j["speakers"][2]["stand"]["facing"] = "north"; },
         "speakers[2].stand (biscuit) \"facing\" is not a number of degrees", "\"north\"",
         [&](const LocationData& d) { EXPECT_EQ(d.speakers[2].stand.at.x, fallback(2).at.x); }},
        {"a point without z", [](json& j) { j["speakers"][0]["stand"]["at"] = json::array({7.25}); },
         "speakers[0].stand (mia) \"at\" is not [x, z]", "\"at\": [\n          7.25",
         [](const LocationData&) {}},
        {"a place far outside",
         [](json& j) {
             // The odd number also makes the marker point at this entry: lineOf takes the first
             // match, and other places have an "at" as well.
             j["speakers"][0]["stand"]["at"] = {123456, 0};
         },
         "\"at\" lies far outside any room", "\"at\": [\n          123456", [](const LocationData&) {}},
        {"a dialogue's place for no one",
         [](json& j) {
             // The place itself is well formed, so the unknown id is the only thing to warn about.
             j["level_system"][3]["stand"] = {{"zed", {{"at", {0, 0}}}}};
         },
         "level_system[3].stand.zed: no speaker has this id; left out", "\"zed\"",
         [](const LocationData& d) { EXPECT_EQ(levelPlace(d, 4, "zed"), nullptr); }},
        {"a dialogue's places as a list",
         [](json& j) { j["level_system"][5]["stand"] = json::array({"mia"}); },
         "level_system[5].stand is not an object of places by speaker id", "\"stand\": [",
         [](const LocationData& d) { EXPECT_EQ(levelPlace(d, 6, "mia"), nullptr); }},
        {"a broken place in a dialogue", [](json& j) { j["level_system"][2]["stand"]["biscuit"] = 3; },
         "level_system[2].stand.biscuit is not {\"at\": [x, z], \"facing\": degrees}; biscuit stands at the "
         "default",
         "\"biscuit\": 3", [](const LocationData& d) { EXPECT_EQ(levelPlace(d, 3, "biscuit"), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = lounge();
        // The expected fallbacks are worked out around a target at x = 0, z = 0. Without this line
        // they would depend on where the shipped camera looks.
        j["camera"]["target"] = {0, 0.9, 0};
        c.change(j);
        const std::string text = j.dump(2);
        std::string fault;
        std::optional<LocationData> d = LocationFile::parse(text, "story/decor1.json", fault);
        ASSERT_TRUE(d) << fault; // a place never stops the room from opening
        if (*c.warning) {
            // Exactly one: the fault is reported once, and the rest of the shipped story must
            // raise no warning of its own.
            ASSERT_EQ(d->warnings.size(), 1u);
            const std::string& w = d->warnings.front();
            EXPECT_NE(w.find(c.warning), std::string::npos) << w;
            const int line = lineOf(text, c.marker);
            // Stops on a marker that no longer matches the text, which would otherwise look like a
            // wrong line number from the reader.
            ASSERT_GT(line, 0);
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the warning begins with the file and line.
            EXPECT_EQ(w.rfind("story/decor1.json: line " + std::to_string(line) + ": ", 0), 0u) << w;
        } else {
            // The message after the check is evaluated only when the check fails, so front() is
            // not called on an empty list.
            EXPECT_TRUE(d->warnings.empty()) << d->warnings.front();
        }
        c.check(*d);
        // The content checker hears of every warning too.
        EXPECT_EQ(LocationFile::readerWarnings(text, "story/decor1.json"), d->warnings);
    }
}

// These places are well formed and the reader must still accept them; it is standFaults, run on
// the parsed data, that holds them against the room's furniture, walls, floor and other speakers.
TEST(LocationStand, PlacesNoOneCouldStandInAreFaults) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* fault; // "" for sound
    };
    // The first case changes nothing. It shows that the shipped story has no faults, so those
    // found in later cases come from their edits.
    const Case cases[] = {
        {"the shipped places", [](json&) {}, ""},
        {"on the rug, which lies flat",
         [](json& j) {
             j["speakers"][2]["stand"]["at"] = {-0.4, -0.8};
         },
         ""},
        {"in the sofa",
         [](json& j) {
             j["speakers"][0]["stand"]["at"] = {0.2, 2.4};
         },
         "location 1 default places: mia stands inside the Sofa"},
        {"in the back wall",
         [](json& j) {
             j["speakers"][1]["stand"]["at"] = {-3.0, 3.3};
         },
         "default places: theo stands inside the wall WallBack"},
        {"off the floor",
         [](json& j) {
             j["speakers"][1]["stand"]["at"] = {9, 0};
         },
         "default places: theo stands off the floor"},
        {"in someone else's place",
         [](json& j) {
             // This point is chosen to fall on mia's shipped default place, so moving her in the
             // story file means moving it too.
             j["speakers"][1]["stand"]["at"] = {-0.7, -1.5};
         },
         "default places: theo stands in mia's place"},
        {"in a dialogue, in the coffee table",
         [](json& j) {
             // Only the dialogue's place moves and biscuit's default stays good, so the fault has
             // to name level 3 and not the default places.
             j["level_system"][2]["stand"]["biscuit"]["at"] = {0.2, 0.6};
         },
         "location 1 level 3: biscuit stands inside the CoffeeTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = lounge();
        c.change(j);
        std::string fault;
        std::optional<LocationData> d = LocationFile::parse(j.dump(), "story/decor1.json", fault);
        ASSERT_TRUE(d) << fault;
        const std::vector<std::string> faults = LocationFile::standFaults(*d);
        if (!*c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_FALSE(faults.empty());
        // Only the first fault is compared, so where an edit breaks several rules the expected one
        // must be reported first.
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        EXPECT_EQ(faults.front().rfind("story/decor1.json: ", 0), 0u);
    }
}
