// The two sound switches over the store: what they read before anything was
// written, the exact keys and values they write (saves from earlier versions
// rely on them), and the listeners hearing of every change, whoever made it.
#include "game/core/SoundSwitches.h"
#include "engine/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct SoundSwitchesTest : ::testing::Test {
    wn::MemoryPreferenceStore store;
    SoundSwitches switches{store};
};

TEST_F(SoundSwitchesTest, NeverWrittenReadsOnAndTheFirstStartStoresBothOn) {
    EXPECT_TRUE(switches.soundOn());
    EXPECT_TRUE(switches.musicOn());
    EXPECT_TRUE(store.keys().empty()) << "reading must not write";
    switches.storeDefaultsOnFirstStart();
    EXPECT_EQ(store.kindOf("SoundOn"), wn::PrefKind::Int);
    EXPECT_EQ(store.getInt("SoundOn", -1), 1);
    EXPECT_EQ(store.getInt("MusicOn", -1), 1);

    // A later start keeps what the player chose.
    store.setInt("SoundOn", 0);
    store.setInt("MusicOn", 0);
    switches.storeDefaultsOnFirstStart();
    EXPECT_FALSE(switches.soundOn());
    EXPECT_FALSE(switches.musicOn());
}

TEST_F(SoundSwitchesTest, EachChangeWritesBothKeysAsZeroOrOne) {
    struct Case {
        const char* what;
        std::function<void(SoundSwitches&)> change;
        int sound, music;
    };
    const std::vector<Case> cases = {
        {"sound off", [](SoundSwitches& s) { s.set(SoundSwitch::Sound, false); }, 0, 1},
        {"music off too", [](SoundSwitches& s) { s.set(SoundSwitch::Music, false); }, 0, 0},
        {"sound back on", [](SoundSwitches& s) { s.set(SoundSwitch::Sound, true); }, 1, 0},
        {"both on", [](SoundSwitches& s) { s.setBoth(true); }, 1, 1},
        {"both off", [](SoundSwitches& s) { s.setBoth(false); }, 0, 0},
    };
    for (const Case& c : cases) {
        c.change(switches);
        EXPECT_EQ(store.getInt("SoundOn", -1), c.sound) << c.what;
        EXPECT_EQ(store.getInt("MusicOn", -1), c.music) << c.what;
        EXPECT_EQ(switches.soundOn(), c.sound == 1) << c.what;
        EXPECT_EQ(switches.musicOn(), c.music == 1) << c.what;
    }
}

TEST_F(SoundSwitchesTest, ListenersHearEveryChangeOfTheirSwitchOnly) {
    std::vector<bool> sound, music;
    wn::PrefWatch soundWatch = switches.listen(SoundSwitch::Sound, [&](bool on) { sound.push_back(on); });
    wn::PrefWatch musicWatch = switches.listen(SoundSwitch::Music, [&](bool on) { music.push_back(on); });
    switches.setBoth(false);
    switches.set(SoundSwitch::Sound, true);
    switches.set(SoundSwitch::Sound, true); // no change: nothing to hear
    store.setInt("MusicOn", 1);             // written by hand, as a script does
    switches.setBoth(false);
    store.deleteAll(); // a reset: a first start has both on
    EXPECT_EQ(sound, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(music, (std::vector<bool>{false, true, false, true}));
    soundWatch.reset();
    switches.setBoth(false);
    EXPECT_EQ(sound.size(), 4u) << "an ended watch hears nothing";
    EXPECT_EQ(music.back(), false);
}

} // namespace
