// The synthesiser itself: the same seed gives the same bytes, the tables it
// writes are the committed ones, and its music notation reads as written.
#include "tools/sfxgen/MusicComposer.h"
#include "tools/sfxgen/StereoBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A missing file gives an empty string and no
// error, so a match means little until the size has been checked.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the built generator as a separate program, so its options and exit status are tested along
// with the sound.
class SfxgenRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sfxgen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, which could otherwise pass for fresh
        // output.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Renders the named sounds with a seed into a sub-folder; returns the exit code.
    int run(const std::string& sub, const std::string& seed, const std::vector<std::string>& only) {
        // The single quotes keep a path with spaces together as one shell argument, so the paths
        // must not contain a single quote themselves.
        std::string cmd = std::string("'") + SFXGEN_EXE + "' --letter-series 0 --seed " + seed + " --out '" +
                          (dir_ / sub).string() + "' --tables '" + committed().string() + "'";
        for (const auto& n : only)
            cmd += " --only " + n;
        // Drops standard output only, so error messages still reach the test log.
        cmd += " > /dev/null";
        // On POSIX this is a wait status and not the plain exit code, so callers should only tell
        // zero from non-zero.
        return std::system(cmd.c_str());
    }
    static fs::path committed() { return fs::path(WORDNEST_SOURCE_DIR) / "content" / "sounds"; }
    fs::path dir_;
};

TEST_F(SfxgenRun, SameSeedSameBytesOtherSeedOtherSound) {
    const std::vector<std::string> names = {"bonuscoin", "key2", "shuffle"};
    ASSERT_EQ(run("a", "7", names), 0);
    ASSERT_EQ(run("b", "7", names), 0);
    ASSERT_EQ(run("c", "8", names), 0);
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        const std::string a = readFile(dir_ / "a" / (n + ".ogg"));
        ASSERT_GT(a.size(), 200u);
        EXPECT_EQ(a, readFile(dir_ / "b" / (n + ".ogg")));
        EXPECT_NE(a, readFile(dir_ / "c" / (n + ".ogg")));
    }
}

TEST_F(SfxgenRun, RendersWhatTheTablesNameAndRefusesUnknownNames) {
    // The tables are the input: the clip they name is written, the tables are not.
    ASSERT_EQ(run("t", "1", {"ButtonClick"}), 0);
    EXPECT_GT(readFile(dir_ / "t" / "ButtonClick.ogg").size(), 200u);
    EXPECT_FALSE(fs::exists(dir_ / "t" / "sfx.json"));
    EXPECT_NE(run("u", "1", {"NoSuchSound"}), 0);
    // No tables where it is told to look: refused.
    const std::string cmd =
        std::string("'") + SFXGEN_EXE + "' --out '" + (dir_ / "v").string() + "' > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

// The compare run is the check that the committed files are the sounds their
// recipes make: a file swapped for another effect, or one coded far too
// coarsely, fails it; the files the writing run made pass.
TEST_F(SfxgenRun, CompareFailsOnFilesThatAreNotTheirRecipesSound) {
    ASSERT_EQ(run("w", "5", {"key1", "key2"}), 0);
    auto compare = [&](const std::string& sub) {
        const std::string cmd = std::string("'") + SFXGEN_EXE + "' --compare --seed 5 --only key1 --only key2 --out '" +
                                (dir_ / sub).string() + "' --tables '" + committed().string() + "' > /dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    EXPECT_EQ(compare("w"), 0);
    fs::copy_file(dir_ / "w" / "key1.ogg", dir_ / "w" / "key2.ogg", fs::copy_options::overwrite_existing);
    EXPECT_NE(compare("w"), 0) << "key2.ogg holds key1's sound";
    fs::remove(dir_ / "w" / "key2.ogg");
    EXPECT_NE(compare("w"), 0) << "key2.ogg is missing";
}

TEST_F(SfxgenRun, EffectsAreWrittenAsOggOnly) {
    // A table that names a WAV clip for an effect is refused, not silently renamed.
    fs::create_directories(dir_ / "tables");
    fs::copy_file(committed() / "music.json", dir_ / "tables" / "music.json");
    std::ofstream(dir_ / "tables" / "sfx.json")
        << R"({"AllSounds":[{"sName":"ButtonClick","clip":"ButtonClick.wav","loop":false,"voulme":0.7}]})";
    const std::string cmd = std::string("'") + SFXGEN_EXE + "' --only ButtonClick --out '" + (dir_ / "o").string() +
                            "' --tables '" + (dir_ / "tables").string() + "' > /dev/null 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "o" / "ButtonClick.wav"));
}

TEST(MusicNotation, NoteNames) {
    // -1 marks a name that cannot be read. The octave number goes with the letter, not with the
    // resulting pitch: Cb5 is one below C5 at 72, giving 71, and B#4 is one above B4 at 71, giving
    // 72.
    const struct {
        const char* name;
        int midi;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"F#4", 66}, {"Bb3", 58}, {"Cb5", 71}, {"B#4", 72},
                 {"C", -1},  {"H4", -1}, {"C#", -1},  {"C4x", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(sfx::MusicComposer::parseNoteName(c.name), c.midi) << c.name;
}

TEST(MusicNotation, ChordChartsShareBarsAndKeepSlashBass) {
    std::string error;
    // With 4 beats to a bar the third bar starts at beat 8. Its two chords share it at 2 beats
    // each, which puts Am7 at 10. Root and bass are semitones above C, so G/B gives 7 and 11.
    const auto chords = sfx::MusicComposer::parseChords("C | G/B | Csus4 Am7", 4, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(chords[1].root, 7);
    EXPECT_EQ(chords[1].bass, 11);
    EXPECT_DOUBLE_EQ(chords[2].beat, 8.0);
    EXPECT_DOUBLE_EQ(chords[2].length, 2.0);
    EXPECT_DOUBLE_EQ(chords[3].beat, 10.0);
    // Counted from the chord's own root, A, and not from C.
    EXPECT_EQ(chords[3].intervals, (std::vector<int>{0, 3, 7, 10}));

    for (const char* bad : {"C | | G", "Cxyz", "H", "C/Q"}) {
        // The string is reused, so a message left from the case before would otherwise pass for
        // this one.
        error.clear();
        EXPECT_TRUE(sfx::MusicComposer::parseChords(bad, 4, error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(MusicNotation, MelodyBarsMustAddUp) {
    std::string error;
    // C5 and the rest fill 2 beats, so E5 starts at 2. The second bar starts at 4, and a note
    // without a length takes one beat, which puts the two G5 at 4 and 5.
    const auto notes = sfx::MusicComposer::parseMelody("C5:1.5 r:.5 E5:2 | G5 G5 A5:2", 4, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(notes.size(), 5u); // the rest is no note
    EXPECT_DOUBLE_EQ(notes[1].beat, 2.0);
    EXPECT_DOUBLE_EQ(notes[3].beat, 5.0);
    EXPECT_EQ(notes[4].midi, 81);

    // The lengths in the last case add up to 4, so the negative one has to be refused in its own
    // right.
    for (const char* bad : {"C5:1 D5:1 E5:1", "C5:4 | D5:3", "C5:x D5:3", "Q5:4", "C5:-1 D5:5"}) {
        error.clear();
        EXPECT_TRUE(sfx::MusicComposer::parseMelody(bad, 4, error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// A note that rings past the end of a loop carries on at its start.
TEST(LoopCanvas, TailsWrapRoundToTheStart) {
    sfx::StereoBuffer loop(10);
    // Four samples from index 8 of 10 land on 8 and 9, then wrap to 0 and 1.
    loop.add(std::vector<float>(4, 0.5f), 8, 1.0f, 0.0f, true);
    // A negative start wraps too: -1 is index 9, so the two samples land on 9 and 0, on top of the
    // first sound.
    loop.add(std::vector<float>(2, 0.25f), -1, 1.0f, 0.0f, true);
    const float centre = 0.5f; // equal-power centre pan: 0.5 * cos(pi/4) * sqrt 2
    EXPECT_NEAR(loop.left()[8], centre, 1e-6);
    EXPECT_NEAR(loop.left()[0], centre + 0.25f, 1e-6);
    EXPECT_NEAR(loop.left()[1], centre, 1e-6);
    EXPECT_NEAR(loop.left()[9], centre + 0.25f, 1e-6);
    EXPECT_NEAR(loop.left()[2], 0.0f, 1e-6);

    sfx::StereoBuffer oneShot(10);
    // Without the wrap flag, samples past the end do not come back at the start.
    oneShot.add(std::vector<float>(4, 0.5f), 8, 1.0f);
    EXPECT_NEAR(oneShot.left()[0], 0.0f, 1e-6);
}

} // namespace
