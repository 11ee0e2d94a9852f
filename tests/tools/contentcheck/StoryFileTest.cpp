// Story files through contentcheck: a table of broken locations, each made by
// breaking one rule of the sound fixture story/decor7.json, and the lines and
// exit statuses the tool gives for them.
#include "CheckerTestSupport.h"

#include "tools/contentcheck/ContentCheckTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace wn::contentcheck::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Parsed afresh on each call, so a test may change its copy without affecting another test.
json soundLocation() {
    std::ifstream in(fixturePath("story/decor7.json"));
    return json::parse(in);
}

// A folder of its own per test, so files named like shipped locations can be written.
class StoryFolder {
  public:
    // Takes the folder's name from the running test, so an object of this type must be made inside
    // a test body; outside one, current_test_info() returns null.
    StoryFolder() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn one folder
        // into several nested ones.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("contentcheck_story_" + name);
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~StoryFolder() { fs::remove_all(dir_); }

    // The stem matters, because the checker compares the location named in the file with the
    // file's name. The temporary stream is destroyed at the end of its statement, so the text is
    // written out before the path is returned.
    std::string write(const std::string& stem, const std::string& text) const {
        const std::string path = (dir_ / (stem + ".json")).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

  private:
    fs::path dir_;
};

struct BrokenCase {
    const char* name;
    // Changes a sound location in place. It is null for MalformedJson, since a json value always
    // dumps as well-formed text and that case needs text written by hand.
    std::function<void(json&)> breakIt;
    std::string fault; // the line after "PATH: "
    // File name without its extension. A case that changes the location on purpose, such as
    // FirstCleaningTooDear, must change this with it.
    std::string stem = "decor7";
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Levels count from 1, so level 1 is index 0. Keep n within the levels present: indexing a json
// array past its end fills it with nulls instead of failing.
json& level(json& d, int n) {
    return d["level_system"][size_t(n - 1)];
}

// The last_dialogue key is left out altogether unless last is true.
json line(const std::string& text, bool last = false) {
    json l{{"Dialogue", text}};
    if (last) l["last_dialogue"] = true;
    return l;
}

// Level 1 is the cleaning and reveals nothing, so furniture indices trail the level numbers: index
// 4 belongs to level 6 and index 10 to level 12. That is why LevelRevealsNothing moves index 4 to
// level 7 and expects the fault at level 6.
std::vector<BrokenCase> brokenCases() {
    return {
        // The reading itself: one fault, where the file stops making sense.
        {"MalformedJson", nullptr, "line 3: malformed JSON"},
        {"MissingSky", [](json& d) { d.erase("sky"); }, "the file has no \"sky\""},
        {"BadColour", [](json& d) { d["room"][0]["color"] = "#12345"; },
         "room[0].color \"#12345\" is not #RRGGBB"},
        {"WallWithoutOutward", [](json& d) { d["room"][1].erase("outward"); },
         "room[1] is a wall without \"outward\""},
        {"UnknownShape", [](json& d) { d["dust"][0]["shape"] = "cone"; },
         "dust[0].shape \"cone\" is not box, cylinder, wedge, sphere or plane"},
        {"TwoVariants", [](json& d) { d["furniture"][0]["variants"].erase(2); },
         "furniture Piece2 has 2 variants, not 3"},
        {"VariantsAndParts", [](json& d) { d["furniture"][0]["parts"] = d["furniture"][9]["parts"]; },
         "furniture Piece2 needs exactly one of \"variants\" and \"parts\""},
        {"PitchOverTheTop", [](json& d) { d["camera"]["max_pitch"] = 95; },
         "camera pitch range must lie within 1 to 89"},
        // The content rules: every fault of the file is listed.
        {"LocationNotTheFileName", [](json& d) { d["location"] = "decor8"; },
         "location 7: \"location\" is \"decor8\" but the file is decor7.json"},
        {"FigureInsideFurniture",
         [](json& d) {
             d["speakers"][0]["stand"]["at"] = {-1.4, 1};
         },
         "location 7 default places: mia stands inside the Piece2"},
        {"StoryNameNotANumber", [](json& d) { d["story_name"] = "seven"; },
         "location seven: story_name \"seven\" is not a location number"},
        // The game stores the number as an int when the story ends.
        {"StoryNameBeyondInt", [](json& d) { d["story_name"] = "99999999999999999999"; },
         "story_name \"99999999999999999999\" is not a location number"},
        {"TooFewLevels",
         [](json& d) {
             // Level 12 goes together with its task button and its furniture, and total_levels
             // follows, so that the number of levels is the rule left to break.
             d["level_system"].erase(11);
             d["level_with_tasks"].erase(11);
             d["furniture"].erase(10);
             d["total_levels"] = 11;
         },
         "location 7: 11 story levels; a location has 12 to 16"},
        {"TotalLevelsWrong", [](json& d) { d["total_levels"] = 13; },
         "location 7: total_levels is 13 but there are 12 levels"},
        {"LevelsOutOfOrder", [](json& d) { level(d, 5)["level"] = 6; },
         "location 7 level 6: level number 6 should be 5"},
        {"PriceAboveFive",
         [](json& d) {
             // Level 12 is raised too, because a price below the previous level's is a fault of
             // its own.
             level(d, 11)["object_price"] = 6;
             level(d, 12)["object_price"] = 6;
         },
         "location 7 level 11: price 6 is outside 1 to 5"},
        {"TwoDearestInARow",
         [](json& d) {
             // The price 5 is within range, so it is the repeat that faults, and it is reported at
             // the second of the two levels.
             level(d, 11)["object_price"] = 5;
             level(d, 12)["object_price"] = 5;
         },
         "location 7 level 12: costs 5 keys right after a task of 5; no two tasks in a row cost the most"},
        {"HouseEndWithoutButton",
         [](json& d) {
             d["house_end"] = {{"title", "Welcome home!"}, {"text", "All done."}, {"button", ""}};
         },
         "location 7: house_end needs a title, a text and a button label"},
        {"HouseEndMissingText",
         [](json& d) {
             // A missing key is caught while the file is read, so this message has no location in
             // front, unlike the empty button label above.
             d["house_end"] = {{"title", "Welcome home!"}, {"button", "Map"}};
         },
         "house_end has no \"text\""},
        {"PriceZero", [](json& d) { level(d, 1)["object_price"] = 0; },
         "location 7 level 1: price 0 is outside 1 to 5"},
        {"PriceFalls", [](json& d) { level(d, 8)["object_price"] = 1; },
         "location 7 level 8: price 1 falls below the previous level's"},
        {"FirstCleaningTooDear",
         [](json& d) {
             // The limit on the first cleaning is tested on location 1, so the location,
             // story_name and file stem change together. Pricing each level at 4 exceeds the 3
             // keys allowed while prices still never fall and none reaches 5, where two in a row
             // would fault.
             d["location"] = "decor1";
             d["story_name"] = "1";
             for (int n = 1; n <= 12; ++n)
                 level(d, n)["object_price"] = 4;
         },
         "location 1 level 1: the first cleaning costs more than 3 keys", "decor1"},
        {"TaskMissing", [](json& d) { d["level_with_tasks"].erase(11); },
         "location 7: level_with_tasks has 11 entries for 12 levels"},
        {"TaskForAnotherLevel", [](json& d) { d["level_with_tasks"][3]["lvl"] = 5; },
         "location 7 level 4: its task button is for level 5"},
        {"UnknownIcon", [](json& d) { d["level_with_tasks"][2]["icon"] = "rocket"; },
         "location 7 level 3: unknown icon \"rocket\""},
        {"TaskTargetUnknown", [](json& d) { d["level_with_tasks"][4]["target"] = "Piano"; },
         "location 7 level 5: task target \"Piano\" is no furniture"},
        {"CleaningOverFurniture",
         [](json& d) {
             // The cleaning may float over a fixed spot or over furniture; removing the spot and
             // naming a real piece leaves the wrong kind of target as the fault, not an unknown
             // name.
             d["level_with_tasks"][0].erase("at");
             d["level_with_tasks"][0]["target"] = "Piece2";
         },
         "location 7 level 1: the cleaning's task floats over no furniture (use \"at\")"},
        {"LevelRevealsNothing", [](json& d) { d["furniture"][4]["lvl"] = 7; },
         "location 7 level 6: reveals no furniture"},
        {"CleaningRevealsFurniture", [](json& d) { d["furniture"][0]["lvl"] = 1; },
         "location 7 level 1: the cleaning reveals furniture"},
        {"FurnitureForNoLevel",
         [](json& d) {
             // The spare is a copy, so Piece2 itself stays as it was. It gets its own name, as a
             // repeated name is another fault, and level 13 is one past the 12 levels.
             json spare = d["furniture"][0];
             spare["furniture_name"] = "Spare";
             spare["lvl"] = 13;
             d["furniture"].push_back(spare);
         },
         "location 7: furniture \"Spare\" is for no level"},
        {"FurnitureTwice", [](json& d) { d["furniture"][1]["furniture_name"] = "Piece2"; },
         "location 7: furniture \"Piece2\" appears twice"},
        {"TooFewVariants",
         [](json& d) {
             // Each piece keeps its first variant's parts as its only parts. The variants must
             // then go, because a piece with both is refused while the file is read.
             for (int i = 0; i < 3; ++i) {
                 json& f = d["furniture"][size_t(i)];
                 f["parts"] = f["variants"][0]["parts"];
                 f.erase("variants");
             }
         },
         "location 7: fewer than two thirds of the furniture has three variants"},
        {"UnknownSpeaker", [](json& d) { level(d, 2)["dialogues_system_level_based"][0]["id"] = "grandma"; },
         "location 7 level 2: unknown speaker id \"grandma\""},
        {"SpeakerTwice", [](json& d) { d["speakers"][1]["id"] = "mia"; },
         "location 7: speaker id \"mia\" appears twice"},
        {"FiveLines",
         [](json& d) {
             // The fifth line carries last_dialogue, so the ending is right and only the count is
             // over the limit.
             json& lines = level(d, 2)["dialogues_system_level_based"][0]["dynamic_dialogues"];
             lines = json::array(
                 {line("One."), line("Two."), line("Three."), line("Four."), line("Five.", true)});
         },
         "location 7 level 2: 5 dialogue lines; at most 4"},
        {"NoLastDialogue",
         [](json& d) {
             level(d, 4)["dialogues_system_level_based"][0]["dynamic_dialogues"][0].erase("last_dialogue");
         },
         "location 7 level 4: the final line (only) must carry last_dialogue"},
        {"LastDialogueTooEarly",
         [](json& d) {
             level(d, 1)["dialogues_system_level_based"][0]["dynamic_dialogues"][0]["last_dialogue"] = true;
         },
         "location 7 level 1: the final line (only) must carry last_dialogue"},
        {"SilentLevelSaysItSpeaks", [](json& d) { level(d, 3)["Contains_Dialogue"] = true; },
         "location 7 level 3: Contains_Dialogue but no lines"},
        {"SpeakingLevelSaysItIsSilent", [](json& d) { level(d, 2)["Contains_Dialogue"] = false; },
         "location 7 level 2: lines but no Contains_Dialogue"},
        {"LongLine",
         [](json& d) {
             // One character more than the 90 allowed.
             level(d, 2)["dialogues_system_level_based"][0]["dynamic_dialogues"][0]["Dialogue"] =
                 std::string(91, 'a');
         },
         "location 7 level 2: a dialogue line longer than 90 characters"},
        {"EmptyLine",
         [](json& d) {
             level(d, 2)["dialogues_system_level_based"][0]["dynamic_dialogues"][0]["Dialogue"] = "";
         },
         "location 7 level 2: an empty dialogue line"},
    };
}

class BrokenStoryTest : public ::testing::TestWithParam<BrokenCase> {};

// The tool gets a story file and no options. Faults in reading and faults in content end with the
// same status, and in both cases the file still counts as one story file in the summary.
TEST_P(BrokenStoryTest, ReportsTheFaultAndFails) {
    const BrokenCase& c = GetParam();
    StoryFolder folder;
    std::string text;
    if (c.breakIt) {
        json d = soundLocation();
        c.breakIt(d);
        text = d.dump(2);
    } else {
        // The value after "title" is missing on the third line of this text, which is the line the
        // message has to name.
        text = "{\n  \"location\": \"decor7\",\n  \"title\": ,\n}\n";
    }
    const std::string path = folder.write(c.stem, text);
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckTool::run({path}, out, err), ContentCheckTool::kFaults) << out.str() << err.str();
    // Every line names the file; the expected message ends one of them.
    EXPECT_EQ(out.str().rfind(path + ": ", 0), 0u) << out.str();
    // The added newline ties the expected text to the end of a line, so a message that runs on
    // past it does not match.
    EXPECT_NE(out.str().find(c.fault + "\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("contentcheck: 1 story file, "), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Rules, BrokenStoryTest, ::testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoryFileTool, SoundLocationPassesWithoutWordLists) {
    // Story files need no SCOWL: a folder without lists is never read.
    std::ostringstream out, err;
    // The same missing folder gives a usage error when a catalogue is checked, so a clean result
    // here shows that the word lists were not asked for.
    EXPECT_EQ(ContentCheckTool::run({"--scowl", fixturePath("nowhere"), fixturePath("story/decor7.json")},
                                    out, err),
              ContentCheckTool::kClean)
        << out.str() << err.str();
    EXPECT_EQ(out.str(), fixturePath("story/decor7.json") +
                             ": decor7: 12 tasks, 31 keys\n"
                             "contentcheck: 1 story file, 0 faults, 0 warnings\n");
}

TEST(StoryFileTool, PrintsEachRoomsKeysAndTheHousesTotal) {
    // A second sound room, dearer by three keys; a broken third has no total.
    StoryFolder folder;
    json d = soundLocation();
    d["location"] = "decor8";
    d["story_name"] = "8";
    // The total rises from 31 to 34 keys, so these three levels cost 1 key each before.
    for (int n = 1; n <= 3; ++n)
        level(d, n)["object_price"] = 2;
    const std::string attic = folder.write("decor8", d.dump());
    // A price of 9 is outside 1 to 5, so this third file has a fault and its keys must stay out of
    // the totals.
    level(d, 3)["object_price"] = 9;
    d["location"] = "decor9";
    const std::string broken = folder.write("decor9", d.dump());
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckTool::run({fixturePath("story/decor7.json"), attic, broken}, out, err),
              ContentCheckTool::kFaults);
    const std::string o = out.str();
    EXPECT_NE(o.find(fixturePath("story/decor7.json") + ": decor7: 12 tasks, 31 keys\n"), std::string::npos)
        << o;
    EXPECT_NE(o.find(attic + ": decor8: 12 tasks, 34 keys\n"), std::string::npos) << o;
    EXPECT_EQ(o.find(broken + ": decor9"), std::string::npos) << o;
    // Adds up the two sound rooms alone: 12 and 12 tasks, 31 and 34 keys.
    EXPECT_NE(o.find("contentcheck: 2 rooms, 24 tasks, 65 keys in all\n"), std::string::npos) << o;
}

// The faults are put in at levels 8, 3 and 2 but expected in level order, and they come from three
// different parts of the file: prices, task buttons and dialogue. The whole output is compared, so
// an extra line would fail the test.
TEST(StoryFileTool, EveryRuleFaultOfAFileIsListed) {
    StoryFolder folder;
    json d = soundLocation();
    level(d, 8)["object_price"] = 1;
    d["level_with_tasks"][2]["icon"] = "rocket";
    level(d, 2)["dialogues_system_level_based"][0]["id"] = "grandma";
    const std::string path = folder.write("decor7", d.dump());
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheckTool::run({path}, out, err), ContentCheckTool::kFaults);
    EXPECT_EQ(out.str(), path + ": location 7 level 2: unknown speaker id \"grandma\"\n" + path +
                             ": location 7 level 3: unknown icon \"rocket\"\n" + path +
                             ": location 7 level 8: price 1 falls below the previous level's\n"
                             "contentcheck: 1 story file, 3 faults, 0 warnings\n");
}

TEST(StoryFileTool, CataloguesAndStoryFilesTogether) {
    StoryFolder folder;
    json d = soundLocation();
    level(d, 5)["object_price"] = 9;
    const std::string broken = folder.write("decor7", d.dump());
    std::ostringstream out, err;
    EXPECT_EQ(
        ContentCheckTool::run({"--scowl", fixturePath("scowl"), "--blocklist", fixturePath("blocklist.txt"),
                               fixturePath("clean.xml"), broken, fixturePath("story/decor7.json")},
                              out, err),
        ContentCheckTool::kFaults);
    // The sound decor7.json from the fixtures has the same file name as the broken one, so the
    // full path is what tells their lines apart.
    EXPECT_NE(out.str().find(broken + ": location 7 level 5: price 9 is outside 1 to 5\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("contentcheck: 1 catalogue, 2 story files, "), std::string::npos) << out.str();
    // Without --stats a catalogue free of faults gets no line of its own, only its place in the
    // summary.
    EXPECT_EQ(out.str().find("clean.xml"), std::string::npos) << out.str();
}

// The unreadable file comes first and sets the status, yet the sound file after it is still
// checked, and the summary counts only that one as a story file.
TEST(StoryFileTool, UnreadableStoryFileIsAUsageError) {
    std::ostringstream out, err;
    const std::string missing = fixturePath("story/decor9.json");
    EXPECT_EQ(ContentCheckTool::run({missing, fixturePath("story/decor7.json")}, out, err),
              ContentCheckTool::kUsage);
    EXPECT_NE(err.str().find("cannot read " + missing), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("contentcheck: 1 story file, 0 faults"), std::string::npos) << out.str();
}

} // namespace
} // namespace wn::contentcheck::test
