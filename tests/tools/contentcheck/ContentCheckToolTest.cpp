/*
 * Runs the contentcheck command inside the test process, with its arguments as strings and its two
 * output streams captured, and checks exit status and text together. A table covers options, word
 * lists, catalogues and the statistics; a separate test makes FIFOs, a folder and a symlink loop
 * in a temporary folder and checks that each is refused. A refused file decides the exit status,
 * but the files beside it are still checked.
 */
#include "CheckerTestSupport.h"

#include "tools/contentcheck/ContentCheckTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <stdlib.h>
#include <sys/stat.h>

namespace wn::contentcheck::test {
namespace {

struct ToolCase {
    const char* name;
    std::vector<std::string> args;
    // 0 when no faults are found, even with warnings; 1 when a catalogue has faults; 2 for bad
    // usage, word lists that cannot be loaded, or a file that cannot be read.
    int status;
    std::string out; // expected in what the tool prints (empty: not checked)
    std::string err; // expected in its error stream
};

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

// A function, because the expected text holds fixture paths put together at run time. In the Stats
// case the catalogue has three levels, so the minimum 0, median 5 and maximum 6 are the extras of
// those three levels.
std::vector<ToolCase> toolCases() {
    const std::string scowl = fixturePath("scowl");
    const std::string blocklist = fixturePath("blocklist.txt");
    const std::string clean = fixturePath("clean.xml");
    const std::string blocked = fixturePath("blocked_word.xml");
    return {
        {"NoCatalogue", {}, 2, "", "usage: contentcheck"},
        {"UnknownOption", {"--bogus", clean}, 2, "", "unknown or incomplete option --bogus"},
        {"OptionWithoutValue", {clean, "--scowl"}, 2, "", "unknown or incomplete option --scowl"},
        {"NoWordLists", {"--scowl", fixturePath("nowhere"), clean}, 2, "", "no english-words.N lists"},
        {"NoBlockList",
         {"--scowl", scowl, "--blocklist", fixturePath("nowhere.txt"), clean},
         2,
         "",
         "block list"},
        {"Clean",
         {"--scowl", scowl, "--blocklist", blocklist, clean},
         0,
         "contentcheck: 1 catalogue, 0 faults, 0 warnings\n",
         ""},
        {"WarningsDoNotFail",
         {"--scowl", scowl, "--blocklist", blocklist, fixturePath("gentle_start.xml")},
         0,
         "contentcheck: 1 catalogue, 0 faults, 1 warning\n",
         ""},
        {"FaultsFail",
         {"--scowl", scowl, "--blocklist", blocklist, blocked},
         1,
         "blocked_word.xml:14: pack 0 world 0 level 1: extra \"sot\" is on the block list\n"
         "contentcheck: 1 catalogue, 1 fault, 0 warnings\n",
         ""},
        // Without the block list, sot is an ordinary word the level lists.
        {"BlockListIsOptional", {"--scowl", scowl, blocked}, 0, "1 catalogue, 0 faults", ""},
        {"UnreadableCatalogueStillChecksTheRest",
         {"--scowl", scowl, "--blocklist", blocklist, fixturePath("nowhere.xml"), clean},
         2,
         "contentcheck: 1 catalogue, 0 faults",
         "cannot read " + fixturePath("nowhere.xml")},
        {"FolderIsNoCatalogue", {"--scowl", scowl, fixturePath("scowl")}, 2, "", "is a folder"},
        {"Stats",
         {"--stats", "--scowl", scowl, "--blocklist", blocklist, clean},
         0,
         "clean.xml: 3 levels in 1 pack and 2 worlds, 1 bonus level\n" + clean +
             ": letters per level: start 3.0, middle 4.0, end 4.0\n" + clean +
             ": targets per level: start 3.0, middle 3.0, end 2.0\n" + clean +
             ": extras per level: min 0, median 5, max 6\n",
         ""},
    };
}

class ToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolTest, ExitStatusAndOutput) {
    const ToolCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ContentCheckTool::run(c.args, out, err), c.status) << out.str() << err.str();
    // Searching for an empty string succeeds at position 0, so a case that leaves out or err empty
    // passes this check whatever was printed.
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ToolTest, ::testing::ValuesIn(toolCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Paths that are no regular file: each is refused with its reason and a
// usage status, the summary says so, and a FIFO with no writer does not wait.
TEST(ToolPaths, NoRegularFileIsReadAndTheSummarySaysWhatWasRefused) {
    // mkdtemp replaces the six X characters in place, so the template must be a writable string;
    // afterwards it holds the real folder name.
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "wn-contentcheck-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dirTemplate.data()), nullptr);
    const std::filesystem::path dir = dirTemplate;
    // Opening a FIFO to read normally blocks until a writer appears, and none ever does here, so a
    // tool that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((dir / "decor1.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "decor2.json");
    // The two links name each other. A symlink may be made before its target exists, so the first
    // one dangles until the second completes the loop.
    std::filesystem::create_symlink(dir / "loop-b.xml", dir / "loop-a.xml");
    std::filesystem::create_symlink(dir / "loop-a.xml", dir / "loop-b.xml");

    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"story FIFO", (dir / "decor1.json").string(), "is a FIFO, not a regular file"},
        {"catalogue FIFO", (dir / "fifo.xml").string(), "is a FIFO, not a regular file"},
        {"story folder", (dir / "decor2.json").string(), "is a folder"},
        {"symlink loop", (dir / "loop-a.xml").string(), "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        EXPECT_EQ(ContentCheckTool::run({"--scowl", fixturePath("scowl"), c.path}, out, err),
                  ContentCheckTool::kUsage);
        EXPECT_NE(err.str().find("cannot read " + c.path + ": " + c.reason), std::string::npos) << err.str();
        // Compared whole, so nothing but the summary may reach the output stream; the reason
        // belongs in the error stream.
        EXPECT_EQ(out.str(), "contentcheck: nothing checked, 1 file refused\n");
    }

    // Beside a file that is read, the refusals are counted in the summary.
    std::ostringstream out, err;
    // The sound catalogue stands between two refused paths, which shows that a refusal neither
    // stops the run nor hides the result of the file after it, while the status still tells of the
    // refusals.
    EXPECT_EQ(
        ContentCheckTool::run({"--scowl", fixturePath("scowl"), "--blocklist", fixturePath("blocklist.txt"),
                               cases[1].path, fixturePath("clean.xml"), cases[3].path},
                              out, err),
        ContentCheckTool::kUsage);
    EXPECT_EQ(out.str(), "contentcheck: 1 catalogue, 0 faults, 0 warnings, 2 files refused\n");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace wn::contentcheck::test
