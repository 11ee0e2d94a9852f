// The `wordnest prefs` subcommand: its output format, its exit codes.
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// Runs the prefs subcommand in process against a folder with six known keys and checks its exit
// code, output and error text. SetUp fills the folder through a store of its own; run() then
// points runPrefsCommand at that folder and leaves what it printed in out and err for the tests to
// read. Exit code 0 goes with success, 1 with a key that is not stored, 2 with a usage error,
// which must fit on one line.
class PrefsCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        wn::log::setEchoToStderr(false);
        // No save follows these writes: the local store is destroyed when SetUp returns, which
        // puts the rows on disk before a command opens the folder.
        wn::SqlitePreferenceStore s(dir.path());
        s.setInt("CoinsCount", 100);
        s.setString("Home_Save_Scene", "Salon 2");
        s.setFloat("adVersion1", 0.1f);
        s.setString("back\\slash", "a\nb\\c");
        s.setInt("key with space", -5);
        s.setString("", "blank");
    }

    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return wn::runPrefsCommand(dir.path(), args, out, err);
    }

    TempDir dir;
    std::ostringstream out, err;
};

// Keys come in byte order, so the empty key leads (its line starts with the separating space) and
// capitals precede small letters. Spaces become \s in keys but stay plain in values. Nine
// significant digits are enough to read the same float back.
const char* kDump = " string blank\n"
                    "CoinsCount int 100\n"
                    "Home_Save_Scene string Salon 2\n"
                    "adVersion1 float 0.100000001\n"
                    "back\\\\slash string a\\nb\\\\c\n"
                    "key\\swith\\sspace int -5\n";

TEST_F(PrefsCommand, AnswersEachFormOfTheCommand) {
    TempDir other;
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string out;
        std::string errStart;
    };
    const Case cases[] = {
        {{}, 0, kDump, ""},
        {{"dump"}, 0, kDump, ""},
        {{"get", "CoinsCount"}, 0, "100\n", ""},
        {{"get", "key with space"}, 0, "-5\n", ""},
        {{"get", "back\\slash"}, 0, "a\\nb\\\\c\n", ""},
        {{"get", "adVersion1"}, 0, "0.100000001\n", ""},
        {{"get", ""}, 0, "blank\n", ""},
        {{"get", "coinscount"}, 1, "", "no stored key coinscount"},
        {{"--data-dir", other.path(), "dump"}, 0, "", ""},
        {{"bogus"}, 2, "", "usage: wordnest prefs"},
        {{"get"}, 2, "", "usage: wordnest prefs"},
        {{"get", "a", "b"}, 2, "", "usage: wordnest prefs"},
        {{"dump", "extra"}, 2, "", "usage: wordnest prefs"},
        {{"dump", "--data-dir"}, 2, "", "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_EQ(out.str(), c.out);
        const std::string said = err.str();
        EXPECT_EQ(said.rfind(c.errStart, 0), 0u) << said;
        if (c.exit == 2) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "usage errors take one line";
        }
    }
}

TEST_F(PrefsCommand, DeleteAllEmptiesTheFile) {
    EXPECT_EQ(run({"delete-all"}), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(run({"dump"}), 0);
    EXPECT_EQ(out.str(), "");
    wn::SqlitePreferenceStore s(dir.path());
    EXPECT_TRUE(s.keys().empty());
}

} // namespace
