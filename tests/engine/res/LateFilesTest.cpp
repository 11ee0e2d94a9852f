// Late files of a content folder: listed in late.txt, read as absent without
// an error line until they arrive, then read like any other file.
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct LateFiles : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("wn_res_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                    std::to_string(::getpid()));
    void SetUp() override {
        wn::log::setEchoToStderr(false);
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        put("levels/Story.xml", "<xml/>");
        put("settings.json", "{}");
    }
    void TearDown() override {
        fs::remove_all(dir);
        wn::log::setEchoToStderr(true);
    }
    void put(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
};

TEST_F(LateFiles, AreQuietUntilTheyArriveAndThenReadAsUsual) {
    // Comments, blank lines and Windows line ends are no file names, nor is a
    // path out of the folder; a listed file that is there already is not late.
    put("late.txt", "# fetched after the first frame\r\nwords/definitions.tsv\r\n\r\nlevels/Second.xml\n"
                    "settings.json\n../outside.txt\n/etc/passwd\n");
    wn::Resources res(dir);
    EXPECT_EQ(res.lateFiles().size(), 3u);
    EXPECT_FALSE(res.isLate("../outside.txt"));
    const struct {
        const char* file;
        const char* text;
        bool late;
    } listed[] = {
        {"words/definitions.tsv", "definitions", true},
        {"levels/Second.xml", "Second", true},
        {"settings.json", "settings", false},
        {"levels/Story.xml", "Story", false},
    };
    for (const auto& c : listed) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(res.isLate(c.file), c.late);
        EXPECT_EQ(res.isLateText(c.text), c.late);
    }

    wn::log::Capture cap;
    EXPECT_FALSE(res.loadText("definitions"));
    EXPECT_FALSE(res.loadText("Second"));
    EXPECT_EQ(cap.count("not found"), 0) << cap.all();
    // Something never promised is still a fault, said as before.
    EXPECT_FALSE(res.loadText("Third"));
    EXPECT_EQ(cap.count("not found"), 1) << cap.all();

    // The first arrival brings a folder the search had not seen yet.
    const uint64_t before = res.arrivals();
    put("words/definitions.tsv", "cat\tnoun\ta small animal\n");
    res.noteArrived("words/definitions.tsv");
    EXPECT_EQ(res.arrivals(), before + 1);
    EXPECT_FALSE(res.isLate("words/definitions.tsv"));
    EXPECT_TRUE(res.isLate("levels/Second.xml"));
    auto text = res.loadText("definitions");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "cat\tnoun\ta small animal\n");
}

TEST_F(LateFiles, AFolderWithoutAListHasNoneAndAWholeFolderNeedsNone) {
    wn::Resources res(dir);
    EXPECT_TRUE(res.lateFiles().empty());
    EXPECT_FALSE(res.isLate("words/definitions.tsv"));
    EXPECT_FALSE(res.isLateText("definitions"));
    wn::log::Capture cap;
    EXPECT_FALSE(res.loadText("definitions"));
    EXPECT_EQ(cap.count("not found"), 1) << cap.all();
}

} // namespace
