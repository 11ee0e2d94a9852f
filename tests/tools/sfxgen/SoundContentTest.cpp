// The committed sounds and tables: every sound the tables name (the tables
// are the one list of sound names) has a well-formed entry and an Ogg file that decodes, nothing clips, effects
// start and end at silence, the music loops turn round without a click, and no file lies there unnamed.
#include "tools/sfxgen/SoundCatalog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// -1 dBFS in 16-bit steps.
const int kPeakLimit = int(32767 * std::pow(10.0, -1.0 / 20.0));

fs::path soundsDir() {
    return fs::path(WORDNEST_SOURCE_DIR) / "content" / "sounds";
}

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples; // interleaved
    long frames() const { return channels ? long(samples.size()) / channels : 0; }
    int peak() const {
        int p = 0;
        for (int16_t s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
};

::testing::AssertionResult loadOgg(const fs::path& path, Pcm& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return ::testing::AssertionFailure() << path << " does not open";
    const vorbis_info* vi = ov_info(&vf, -1);
    out.rate = int(vi->rate);
    out.channels = vi->channels;
    char chunk[8192];
    int section = 0;
    for (;;) {
        const long n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section);
        if (n < 0) {
            ov_clear(&vf);
            return ::testing::AssertionFailure() << path << ": decode error " << n;
        }
        if (n == 0) break;
        const size_t at = out.samples.size();
        out.samples.resize(at + size_t(n) / 2);
        std::memcpy(out.samples.data() + at, chunk, size_t(n));
    }
    ov_clear(&vf);
    return ::testing::AssertionSuccess();
}

nlohmann::json readJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The tables, read the way sfxgen reads them.
const std::vector<sfx::SoundEntry>& catalog() {
    static const bool loaded = [] {
        std::string error;
        const bool ok = sfx::SoundCatalog::load(soundsDir().string(), error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    (void)loaded;
    return sfx::SoundCatalog::all();
}

TEST(SoundContent, EveryNameHasItsTableEntryAndFile) {
    ASSERT_FALSE(catalog().empty());
    const nlohmann::json music = readJson(soundsDir() / "music.json");
    const nlohmann::json sfx = readJson(soundsDir() / "sfx.json");
    for (const sfx::SoundEntry& e : catalog()) {
        SCOPED_TRACE(e.name);
        // Music loops, effects play once.
        const nlohmann::json& table = e.music ? music["AllSounds"] : sfx["AllSounds"];
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const nlohmann::json& j) { return j.value("sName", "") == e.name; });
        ASSERT_NE(it, table.end());
        EXPECT_EQ(it->value("loop", !e.music), e.music);
        EXPECT_GT(e.volume, 0.0);
        EXPECT_LE(e.volume, 1.0);
        EXPECT_EQ(e.clip, e.name + ".ogg");
        EXPECT_TRUE(fs::is_regular_file(soundsDir() / e.clip)) << e.clip;
    }
}

TEST(SoundContent, EffectsAreShortCleanOggs) {
    size_t effects = 0;
    for (const sfx::SoundEntry& e : catalog()) {
        if (e.music) continue;
        ++effects;
        SCOPED_TRACE(e.clip);
        Pcm pcm;
        ASSERT_TRUE(loadOgg(soundsDir() / e.clip, pcm));
        EXPECT_EQ(pcm.rate, 44100);
        ASSERT_GE(pcm.channels, 1);
        const double seconds = double(pcm.frames()) / pcm.rate;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 4.0);
        EXPECT_LE(pcm.peak(), kPeakLimit) << "above -1 dBFS";
        // Ends at silence (a few steps at most) and starts near it: no click.
        // The recipes start from zero straight into their attack, and the
        // coder's noise around that attack reaches back to the first sample;
        // 30 dB under the sound's own peak, within a millisecond of an attack
        // that rises past it, that is part of the onset and no click of its own.
        const int startLimit = int(pcm.peak() * std::pow(10.0, -30.0 / 20));
        for (int c = 0; c < pcm.channels; ++c) {
            EXPECT_LE(std::abs(pcm.samples[size_t(c)]), startLimit) << "channel " << c;
            EXPECT_LE(std::abs(pcm.samples[pcm.samples.size() - size_t(pcm.channels - c)]), 8) << "channel " << c;
        }
    }
    EXPECT_GT(effects, 0u);
    // Every sound file is one the tables name: nothing ships that nothing plays.
    for (const auto& f : fs::directory_iterator(soundsDir())) {
        if (f.path().extension() == ".json") continue;
        const std::string name = f.path().filename().string();
        EXPECT_TRUE(std::any_of(catalog().begin(), catalog().end(),
                                [&](const sfx::SoundEntry& e) { return e.clip == name; }))
            << name << " is named by no sound table";
    }
}

// The jump from the last frame to the first must look like any other step of
// the signal: no bigger than the steps right beside the seam (a loop may well
// start on a note) or than the file's usual steps. A click stands out of both.
TEST(SoundContent, MusicLoopsAreLongAndTurnRoundSmoothly) {
    for (const sfx::SoundEntry& e : catalog()) {
        if (!e.music) continue;
        SCOPED_TRACE(e.name);
        Pcm pcm;
        ASSERT_TRUE(loadOgg(soundsDir() / e.clip, pcm));
        EXPECT_EQ(pcm.rate, 44100);
        ASSERT_GE(pcm.channels, 1);
        EXPECT_GE(double(pcm.frames()) / pcm.rate, 30.0);
        EXPECT_LE(pcm.peak(), kPeakLimit) << "above -1 dBFS";
        const long n = pcm.frames();
        for (int c = 0; c < pcm.channels; ++c) {
            auto at = [&](long i) { return double(pcm.samples[size_t(i * pcm.channels + c)]); };
            std::vector<double> steps;
            double sumSq = 0;
            for (long i = 0; i + 1 < n; ++i) {
                steps.push_back(std::fabs(at(i + 1) - at(i)));
                sumSq += at(i) * at(i);
            }
            double beside = 0;
            for (long k = 0; k < 32; ++k)
                beside = std::max({beside, steps[size_t(k)], steps[size_t(n - 2 - k)]});
            auto nth = steps.begin() + long(steps.size() * 99 / 100);
            std::nth_element(steps.begin(), nth, steps.end());
            const double usual = *nth;
            const double seam = std::fabs(at(0) - at(n - 1));
            EXPECT_GT(std::sqrt(sumSq / double(n)), 300.0) << "channel " << c << " is nearly silent";
            EXPECT_LE(seam, std::max(beside, usual)) << "channel " << c << ": seam step " << seam
                                                     << ", beside it " << beside << ", usual " << usual;
        }
    }
}

} // namespace
