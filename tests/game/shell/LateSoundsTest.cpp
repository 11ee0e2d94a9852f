// Sounds whose files come in while the game runs (the browser fetches them
// after its first frame): asked for before they are there, they are skipped
// without an error line; once there, they play, and the music asked for
// meanwhile starts by itself. A file the folder does not list as late and that
// is missing is still a content fault, said once.
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/AudioController.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Sound = SoundsNames::Sound;

fs::path shippedSounds() {
    const char* content = std::getenv("WORDNEST_CONTENT");
    return (content ? fs::path(content) : wn::Platform::defaultContentDir("wordnest")) / "sounds";
}

// A content folder holding the sound tables and all their clips but three:
// hint and MainMenu are listed as late, shuffle is simply missing.
fs::path contentWithSoundsHeldBack() {
    const fs::path dir = fs::temp_directory_path() /
                         ("wn_late_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                          "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sounds");
    for (const auto& f : fs::directory_iterator(shippedSounds())) {
        const std::string name = f.path().filename().string();
        if (name != "hint.ogg" && name != "MainMenu.ogg" && name != "shuffle.ogg")
            fs::copy_file(f.path(), dir / "sounds" / name);
    }
    std::ofstream(dir / "late.txt") << "sounds/hint.ogg\nsounds/MainMenu.ogg\n";
    return dir;
}

wn::EngineConfig lateConfig() {
    wn::EngineConfig c = wn::test::headlessConfig(7);
    c.contentDir = contentWithSoundsHeldBack();
    return c;
}

struct LateSounds : wn::test::HeadlessEngineTest {
    LateSounds() : HeadlessEngineTest(lateConfig()) {}
    void TearDown() override {
        const fs::path dir = engine.context().resources->root();
        HeadlessEngineTest::TearDown();
        fs::remove_all(dir);
    }
    AudioController& controller() {
        engine.scenes().registerScene("A", [](wn::Scene& s) {
            auto& root = s.createObject("AudioController");
            auto& ac = root.addComponent<AudioController>();
            ac.bgSource = &root.addChild("Music").addComponent<wn::AudioSource>();
            ac.sfxSound = &root.addChild("Effects").addComponent<wn::AudioSource>();
        });
        std::string why;
        EXPECT_TRUE(engine.scenes().loadSceneNow("A", &why)) << why;
        return *AudioController::Instance;
    }
    void arrive(const std::string& file) {
        fs::copy_file(shippedSounds() / file, engine.context().resources->root() / "sounds" / file);
        engine.context().resources->noteArrived("sounds/" + file);
        engine.step(1.0 / 60.0);
    }
};

TEST_F(LateSounds, AreSkippedQuietlyUntilTheyArriveThenPlay) {
    wn::log::Capture cap;
    AudioController& ac = controller();
    // Only the missing file that was never promised is a fault.
    EXPECT_EQ(cap.count("hint.ogg"), 0) << cap.all();
    EXPECT_EQ(cap.count("MainMenu.ogg"), 0) << cap.all();
    EXPECT_EQ(cap.count("shuffle.ogg"), 1) << cap.all();

    engine.step(1.0 / 60.0);
    ac.PlaySfxSound(Sound::wordSolved);
    ASSERT_TRUE(ac.sfxSound->isPlaying());
    // Asked for before it is there: nothing plays, and what was playing goes on.
    ac.PlaySfxSound(Sound::hint);
    EXPECT_TRUE(ac.sfxSound->isPlaying());
    EXPECT_EQ(ac.sfxSound->clip(), ac.sFX.find(Sound::wordSolved)->clip);
    ac.PlayBgMusic(Sound::MainMenu);
    EXPECT_FALSE(ac.bgSource->isPlaying());
    for (int i = 0; i < 30; ++i)
        engine.step(1.0 / 60.0);
    EXPECT_EQ(cap.count("hint"), 0) << cap.all();
    EXPECT_EQ(cap.count("MainMenu"), 0) << cap.all();

    arrive("hint.ogg");
    ac.PlaySfxSound(Sound::hint);
    EXPECT_TRUE(ac.sfxSound->isPlaying());
    EXPECT_EQ(ac.sfxSound->clip(), ac.sFX.find(Sound::hint)->clip);
    EXPECT_NE(ac.sfxSound->clip(), nullptr);
    EXPECT_FALSE(ac.bgSource->isPlaying()) << "the music has not arrived yet";

    // The music asked for while it was on its way starts when it comes.
    arrive("MainMenu.ogg");
    EXPECT_TRUE(ac.bgSource->isPlaying());
    ASSERT_NE(ac.currentBgClip, nullptr);
    EXPECT_EQ(ac.currentBgClip->sName, Sound::MainMenu);
    EXPECT_EQ(cap.count("Audio:"), 1) << cap.all(); // the line about shuffle.ogg
    // The missing one stays silent, without a line per try.
    ac.PlaySfxSound(Sound::shuffle);
    EXPECT_EQ(cap.count("shuffle.ogg"), 1) << cap.all();
}

TEST_F(LateSounds, MusicAskedForElsewhereMeanwhileIsTheOneThatStarts) {
    AudioController& ac = controller();
    engine.step(1.0 / 60.0);
    ac.PlayBgMusic(Sound::MainMenu); // not there yet
    ac.PlayBgMusic(Sound::Rodozirer); // the next screen's, there
    ASSERT_TRUE(ac.bgSource->isPlaying());
    arrive("MainMenu.ogg");
    EXPECT_EQ(ac.currentBgClip->sName, Sound::Rodozirer) << "a late file took over the music playing";
    EXPECT_TRUE(ac.bgSource->isPlaying());
}

} // namespace
