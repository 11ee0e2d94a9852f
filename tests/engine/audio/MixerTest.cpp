// The SDL_mixer back-end on SDL's dummy driver (no real sound), and the fall
// back to the silent back-end when no device opens.
#include "AudioFixtures.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace wn;

namespace {

std::shared_ptr<AudioClip> toneOf(double seconds, int rate, int channels) {
    std::vector<int16_t> s(size_t(seconds * rate) * size_t(channels));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(8000 * std::sin(double(i) * 0.05));
    return AudioClip::fromSamples("tone", rate, channels, std::move(s));
}

struct DummyDevice : ::testing::Test {
    void SetUp() override {
        log::setEchoToStderr(false);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { log::setEchoToStderr(true); }
};

TEST_F(DummyDevice, PlaysStopsAndFinishesOnMixerChannels) {
    AudioSystem audio;
    ASSERT_TRUE(audio.open(true));
    ASSERT_TRUE(audio.hasDevice());
    EngineContext ctx;
    ctx.audio = &audio;
    Scene scene("mixer", ctx);
    auto& music = scene.createObject("music").addComponent<AudioSource>();
    // Mono at another rate than the device: converted on first play.
    music.setClip(toneOf(2.0, 22050, 1));
    music.setLoop(true);
    music.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(audio.audibleCount(), 1);
    music.setVolume(0.25f);
    music.setMute(true);
    EXPECT_EQ(audio.audibleCount(), 0);
    music.pause();
    EXPECT_FALSE(music.isPlaying());
    music.unPause();
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());

    // A short one-shot ends by itself: wait for the device to play it out.
    auto& blip = scene.createObject("blip").addComponent<AudioSource>();
    blip.setClip(toneOf(0.03, 44100, 2));
    blip.play();
    for (int i = 0; i < 300 && blip.isPlaying(); ++i) {
        SDL_Delay(10);
        audio.step(0.01);
    }
    EXPECT_FALSE(blip.isPlaying());
    EXPECT_EQ(audio.activeCount(), 0);

    audio.close();
    EXPECT_FALSE(audio.hasDevice());
    // Still usable, silently.
    blip.play();
    EXPECT_TRUE(blip.isPlaying());
}

// What SDL says of the open output devices: "paused", "playing", or "" for none.
std::string sdlOutputState() {
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
        SDL_AudioStatus s = SDL_GetAudioDeviceStatus(id);
        if (s == SDL_AUDIO_PAUSED) return "paused";
        if (s == SDL_AUDIO_PLAYING) return "playing";
    }
    return "";
}

// Nothing audible, the output is paused (no mixing, no decoding), on the
// device and the silent back-end alike; anything audible restarts it at once.
TEST_F(DummyDevice, TheOutputPausesWhileNothingIsAudible) {
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "dummy device" : "silent back-end");
        AudioSystem audio;
        ASSERT_EQ(audio.open(device), device);
        EngineContext ctx;
        ctx.audio = &audio;
        Scene scene("output", ctx);
        auto& music = scene.createObject("music").addComponent<AudioSource>();
        music.setClip(toneOf(2.0, 44100, 2));
        music.setLoop(true);
        auto& effect = scene.createObject("effect").addComponent<AudioSource>();
        effect.setClip(toneOf(0.05, 44100, 2));
        struct Step {
            const char* what;
            std::function<void()> act;
            bool paused;
        };
        const std::vector<Step> steps = {
            {"opened, nothing plays", [] {}, true},
            {"music muted starts",
             [&] {
                 music.setMute(true);
                 music.play();
             },
             true},
            {"an effect muted",
             [&] {
                 effect.setMute(true);
                 effect.play();
             },
             true},
            {"music unmuted", [&] { music.setMute(false); }, false},
            {"music at volume 0", [&] { music.setVolume(0); }, true},
            {"music back to full", [&] { music.setVolume(1); }, false},
            {"music paused", [&] { music.pause(); }, true},
            {"music resumed", [&] { music.unPause(); }, false},
            {"master volume 0", [&] { audio.setMasterVolume(0); }, true},
            {"master volume back", [&] { audio.setMasterVolume(1); }, false},
            {"music stopped", [&] { music.stop(); }, true},
            {"an effect heard",
             [&] {
                 effect.setMute(false);
                 effect.play();
             },
             false},
        };
        for (const Step& st : steps) {
            st.act();
            audio.step(0.001);
            EXPECT_EQ(audio.outputPaused(), st.paused) << st.what;
            if (device) EXPECT_EQ(sdlOutputState(), st.paused ? "paused" : "playing") << st.what;
        }
        if (device) {
            // Muted music on a paused output: not one buffer is mixed; heard, they are.
            effect.stop();
            music.setMute(true);
            music.play();
            audio.step(0.001);
            ASSERT_TRUE(audio.outputPaused());
            const uint64_t before = audio.mixedBuffers();
            SDL_Delay(150);
            EXPECT_EQ(audio.mixedBuffers(), before) << "mixed while nothing was audible";
            music.setMute(false);
            for (int i = 0; i < 100 && audio.mixedBuffers() == before; ++i)
                SDL_Delay(10);
            EXPECT_GT(audio.mixedBuffers(), before) << "nothing mixed while music was heard";
            music.stop();
        }
        // A muted one-shot ends by its clock while the output is paused.
        effect.setMute(true);
        effect.play();
        audio.step(0.1);
        EXPECT_FALSE(effect.isPlaying());
        EXPECT_EQ(audio.activeCount(), 0);
    }
}

// The loudest sample the device has mixed since it was last reset.
std::atomic<int> mixedPeak{0};
void watchMix(int, void* stream, int bytes, void*) {
    const auto* s = static_cast<const int16_t*>(stream);
    int peak = mixedPeak.load();
    for (int i = 0; i < bytes / 2; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    mixedPeak = peak;
}

// Effects are Ogg files too: they are mixed from memory on their own voices,
// so one is heard while the (streamed) music goes on, and neither stops the other.
TEST_F(DummyDevice, OggEffectsAreHeardBesideStreamedMusic) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("wn_mixer_ogg_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (dir / name).string();
    };
    const long musicFrames = long((AudioClip::kLongestDecoded + 2) * 8000);
    const std::string musicFile = write("music.ogg", audiotest::makeOgg(8000, 1, musicFrames, 220.0));
    const std::string effectFile = write("effect.ogg", audiotest::makeOgg(22050, 2, 22050, 880.0));

    AudioSystem audio;
    ASSERT_TRUE(audio.open(true));
    ASSERT_TRUE(Mix_RegisterEffect(MIX_CHANNEL_POST, watchMix, nullptr, nullptr));
    EngineContext ctx;
    ctx.audio = &audio;
    Scene scene("ogg", ctx);
    auto& music = scene.createObject("music").addComponent<AudioSource>();
    music.setClip(audio.loadClip(musicFile));
    ASSERT_TRUE(music.clip() && music.clip()->streamed());
    music.setLoop(true);
    music.setVolume(0.001f); // kept playing but all but silent: what is heard is the effect
    music.play();
    auto& effect = scene.createObject("effect").addComponent<AudioSource>();
    effect.setClip(audio.loadClip(effectFile));
    ASSERT_TRUE(effect.clip());
    EXPECT_FALSE(effect.clip()->streamed());

    mixedPeak = 0;
    effect.play();
    for (int i = 0; i < 200 && mixedPeak.load() < 4000; ++i) {
        SDL_Delay(10);
        audio.step(0.01);
    }
    EXPECT_GE(mixedPeak.load(), 4000) << "the effect was not heard";
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_TRUE(music.isPlaying()) << "the effect took the music's place";
    EXPECT_EQ(audio.activeCount(), 2);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    audio.close();
    fs::remove_all(dir);
}

// A paused output that stays silent is closed (no audio thread at all), and the
// first effect after that is heard whole, from its first sample. SDL's disk
// driver writes every sample the mixer hands out to a file.
TEST_F(DummyDevice, ASilentOutputSleepsAndTheFirstEffectAfterIsHeardWhole) {
    const std::string file = testing::TempDir() + "wn_mixer_" + std::to_string(SDL_GetTicks()) + ".raw";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioSystem audio;
    if (!audio.open(true)) GTEST_SKIP() << "SDL's disk audio driver does not open here";
    EngineContext ctx;
    ctx.audio = &audio;
    Scene scene("sleep", ctx);
    // Muted music does not keep the output awake.
    auto& music = scene.createObject("music").addComponent<AudioSource>();
    music.setClip(toneOf(2.0, 44100, 2));
    music.setLoop(true);
    music.setMute(true);
    music.play();
    audio.step(0.01);
    EXPECT_TRUE(audio.outputPaused());
    EXPECT_FALSE(audio.outputAsleep());
    EXPECT_NEAR(audio.secondsUntilChange(), AudioSystem::kSleepAfter - 0.01, 1e-9);
    audio.step(AudioSystem::kSleepAfter);
    EXPECT_TRUE(audio.outputAsleep());
    EXPECT_EQ(sdlOutputState(), "") << "the output still has a device open";
    EXPECT_TRUE(music.isPlaying()) << "asleep, the music still counts as playing";
    // A muted effect leaves it asleep too.
    auto& muted = scene.createObject("muted").addComponent<AudioSource>();
    muted.setClip(toneOf(0.05, 44100, 2));
    muted.setMute(true);
    muted.play();
    audio.step(0.001);
    EXPECT_TRUE(audio.outputAsleep());

    // The effect: 100 frames of a marker level, then a quieter tone.
    constexpr int16_t kMarker = 12345;
    std::vector<int16_t> samples(size_t(4410) * 2, 3000);
    std::fill(samples.begin(), samples.begin() + 200, kMarker);
    auto& effect = scene.createObject("effect").addComponent<AudioSource>();
    effect.setClip(AudioClip::fromSamples("marked", 44100, 2, std::move(samples)));
    effect.play();
    EXPECT_FALSE(audio.outputAsleep());
    EXPECT_FALSE(audio.outputPaused());
    EXPECT_EQ(sdlOutputState(), "playing");
    for (int i = 0; i < 300 && effect.isPlaying(); ++i) {
        SDL_Delay(10);
        audio.step(0.01);
    }
    EXPECT_FALSE(effect.isPlaying());
    audio.close();

    std::vector<int16_t> heard;
    if (SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb")) {
        const Sint64 bytes = SDL_RWsize(in);
        heard.resize(size_t(std::max<Sint64>(0, bytes)) / 2);
        SDL_RWread(in, heard.data(), 2, heard.size());
        SDL_RWclose(in);
    }
    std::remove(file.c_str());
    auto first = std::find_if(heard.begin(), heard.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, heard.end()) << "nothing was heard";
    const auto markerRun = std::find_if(first, heard.end(), [](int16_t v) { return v != kMarker; }) - first;
    EXPECT_EQ(markerRun, 200) << "the effect's start was lost or changed";
    EXPECT_EQ(std::count(first, heard.end(), int16_t(3000)), 4410 * 2 - 200)
        << "the effect was not heard whole";
}

TEST_F(DummyDevice, FallsBackToSilenceWithOneLineWhenNoDeviceOpens) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem audio;
    log::Capture cap;
    EXPECT_FALSE(audio.open(true));
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(cap.count("Audio:"), 1) << cap.all();
    EXPECT_TRUE(cap.contains("silently")) << cap.all();

    // The silent back-end keeps the same state as the device would.
    auto clip = toneOf(0.2, 8000, 1);
    EngineContext ctx;
    ctx.audio = &audio;
    Scene scene("silent", ctx);
    auto& s = scene.createObject("s").addComponent<AudioSource>();
    s.setClip(clip);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    audio.step(0.25);
    EXPECT_FALSE(s.isPlaying());
}

} // namespace
