// Decoding sounds without a device: WAV and Ogg Vorbis from memory and from
// files, and clear failures for anything else.
#include "AudioFixtures.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace wn;
using namespace audiotest;

namespace {

namespace fs = std::filesystem;

// Each test declares its TempDir before the clips and the AudioSystem that read from it. Locals
// are destroyed in reverse order, so the files outlast their readers.
struct TempDir {
    fs::path path;
    TempDir() {
        // current_test_info() is null outside a running test, so a TempDir can only be built
        // inside a test body.
        path = fs::temp_directory_path() /
               ("wn_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid())); // the whole binary and its single cases run side by side
        // A killed run never reaches the destructor and process ids get reused, so leftovers under
        // the same name are cleared first.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on file
    // before the path is returned. An empty vector gives a file of zero length.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (path / name).string();
    }
};

TEST(AudioClip, DecodesSixteenBitWav) {
    const std::vector<int> samples = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
    // Samples are interleaved, so 8 values over 2 channels make the 4 frames expected below.
    const auto bytes = makeWav(22050, 2, 16, samples);
    auto clip = AudioClip::loadMemory("pair", bytes.data(), bytes.size());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "pair");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 4);
    EXPECT_DOUBLE_EQ(clip->duration(), 4.0 / 22050.0);
    ASSERT_EQ(clip->samples().size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(clip->samples()[i], samples[i]) << i;
}

TEST(AudioClip, WidensEightBitWavToSixteenBit) {
    const auto bytes = makeWav(8000, 1, 8, {128, 255, 0});
    auto clip = AudioClip::loadMemory("bytes", bytes.data(), bytes.size());
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames(), 3);
    EXPECT_EQ(clip->samples()[0], 0);
    // Eight-bit WAV is unsigned with silence at 128. Scaling by 256 turns 255 into 127 * 256 =
    // 32512, while stretching to the full range gives 32767; the bound accepts either.
    EXPECT_GT(clip->samples()[1], 32000);
    EXPECT_EQ(clip->samples()[2], -32768);
}

TEST(AudioClip, DecodesOggVorbisToItsExactLength) {
    const long frames = 44100 + 123; // not a whole number of Vorbis blocks
    const auto bytes = makeOgg(44100, 2, frames, 440.0);
    ASSERT_FALSE(bytes.empty());
    auto clip = AudioClip::loadMemory("tone", bytes.data(), bytes.size());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), frames);
    EXPECT_NEAR(clip->duration(), double(frames) / 44100.0, 1e-9);
    // The tone survived: its level sits near the 0.5 amplitude it was written with.
    double sumSq = 0;
    for (int16_t s : clip->samples())
        sumSq += double(s) * s;
    // Dividing by 32768 brings the level to the 0..1 scale. A sine of amplitude 0.5 has an RMS of
    // about 0.354, and the tolerance leaves room for lossy coding.
    const double rms = std::sqrt(sumSq / double(clip->samples().size())) / 32768.0;
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.05);
}

TEST(AudioClip, LoadsFilesNamedAfterTheirStem) {
    TempDir dir;
    auto wav = AudioClip::loadFile(dir.write("click.wav", silentWav(0.25)));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->name(), "click");
    EXPECT_DOUBLE_EQ(wav->duration(), 0.25);
    // An Ogg file is only probed at load. A long one (music) is streamed by the
    // device; a short one (an effect) is mixed from memory, decoded when the
    // device first asks for its samples. The silent back-end needs only the length.
    const struct {
        const char* file;
        double seconds;
        bool streamed;
    } oggs[] = {
        {"click.ogg", 1.0, false},
        {"edge.ogg", AudioClip::kLongestDecoded, false},
        {"theme.ogg", AudioClip::kLongestDecoded + 1.0, true},
    };
    for (const auto& c : oggs) {
        SCOPED_TRACE(c.file);
        // At 8000 Hz, 1.0 second is 8000 frames. The cast truncates, so the exact duration check
        // needs lengths that come to whole frames.
        const long frames = long(c.seconds * 8000);
        auto ogg = AudioClip::loadFile(dir.write(c.file, makeOgg(8000, 1, frames, 330.0)));
        ASSERT_TRUE(ogg);
        EXPECT_EQ(ogg->name(), std::filesystem::path(c.file).stem().string());
        EXPECT_EQ(ogg->channels(), 1);
        EXPECT_DOUBLE_EQ(ogg->duration(), c.seconds);
        EXPECT_EQ(ogg->streamed(), c.streamed);
        // This must come before samples(), which does the decoding, for streamed clips as well.
        EXPECT_FALSE(ogg->isDecoded());
        EXPECT_EQ(ogg->samples().size(), size_t(frames)); // whoever asks for samples still gets them
        EXPECT_TRUE(ogg->isDecoded());
    }
}

TEST(AudioClip, BadFilesGiveANullClipAndSaySoInTheLog) {
    log::setEchoToStderr(false);
    TempDir dir;
    auto wav = silentWav(0.1);
    auto ogg = makeOgg(22050, 1, 4000, 330.0);
    // The RIFF header takes 12 bytes and a chunk header 8, so the cut falls before the first
    // chunk's contents.
    const std::vector<uint8_t> cutWav(wav.begin(), wav.begin() + 20);
    // The first Ogg page, with the Vorbis identification header, is 58 bytes long; the comment and
    // setup headers are lost.
    const std::vector<uint8_t> cutOgg(ogg.begin(), ogg.begin() + 60);
    std::vector<uint8_t> garbledOgg = ogg;
    // The first 30 bytes stay, so the file still begins as an Ogg page. Values wrap at 256: byte
    // 37 becomes 259 - 256 = 3.
    for (size_t i = 30; i < garbledOgg.size(); ++i)
        garbledOgg[i] = uint8_t(i * 7);
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty.wav", {}, "empty"},
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV or Ogg Vorbis"},
        {"cut.wav", cutWav, "bad WAV"},
        {"cut.ogg", cutOgg, "Ogg Vorbis"},
        {"garbled.ogg", garbledOgg, "Ogg Vorbis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh capture per case keeps one file's messages from satisfying the next one's
        // checks.
        log::Capture cap;
        const std::string path = dir.write(c.file, c.bytes);
        EXPECT_FALSE(AudioClip::loadFile(path));
        EXPECT_TRUE(cap.contains(path)) << cap.all();
        EXPECT_TRUE(cap.contains(c.says)) << cap.all();
    }
    log::Capture cap;
    EXPECT_FALSE(AudioClip::loadFile((dir.path / "absent.wav").string()));
    EXPECT_TRUE(cap.contains("absent.wav")) << cap.all();
    EXPECT_TRUE(cap.contains("missing")) << cap.all();
    log::setEchoToStderr(true);
}

TEST(AudioClip, SystemCachesClipsByPathButNotFailures) {
    log::setEchoToStderr(false);
    TempDir dir;
    // The system is never opened here: loading and caching need no device.
    AudioSystem audio;
    const std::string path = dir.write("pop.wav", silentWav(0.1));
    auto first = audio.loadClip(path);
    ASSERT_TRUE(first);
    // Equality means the very same clip object, not one with equal contents.
    EXPECT_EQ(audio.loadClip(path), first);
    EXPECT_EQ(audio.cachedClipCount(), 1u);

    const std::string later = (dir.path / "later.wav").string();
    EXPECT_FALSE(audio.loadClip(later));
    dir.write("later.wav", silentWav(0.2));
    // Had the failure been remembered, this call would fail too, although the file now exists.
    auto arrived = audio.loadClip(later);
    ASSERT_TRUE(arrived);
    EXPECT_DOUBLE_EQ(arrived->duration(), 0.2);
    log::setEchoToStderr(true);
}

} // namespace
