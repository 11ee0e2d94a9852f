/*
 * Builds clips from a file, from encoded bytes or from ready samples, and reports failure as a
 * null pointer plus a log line. Bytes in memory go through AudioDecoder::decode and then
 * fromSamples, which checks the layout. loadFile instead chooses by container: a WAV is decoded
 * there and then, while an Ogg file is probed and keeps its path. The first samples() call on such
 * a clip runs decode(), which reads the file again.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/platform/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace wn {

// frames_ is declared before samples_, so the parameter is counted before it is moved from; 6
// samples in 2 channels make 3 frames.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels),
      frames_(channels > 0 ? long(samples.size()) / channels : 0), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
    // An incomplete last frame is refused, such as 5 samples in 2 channels. An empty vector passes
    // and gives a clip of 0 frames.
    if (sampleRate <= 0 || channels <= 0 || samples.size() % size_t(channels) != 0) {
        log::error("Audio: clip '" + name + "' has an impossible layout");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::loadMemory(std::string name, const void* data, size_t size) {
    DecodedAudio decoded;
    std::string error;
    if (!AudioDecoder::decode(data, size, decoded, error)) {
        log::error("Audio: cannot read sound '" + name + "': " + error);
        return nullptr;
    }
    return fromSamples(std::move(name), decoded.sampleRate, decoded.channels, std::move(decoded.samples));
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::error("Audio: sound file '" + path + "' is missing or unreadable");
        return nullptr;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The default constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::filesystem::path(path).stem().string();
    clip->path_ = path;
    std::string error;
    // A break from a failed case leads to the shared error log below and a null result.
    switch (AudioDecoder::sniff(bytes.data(), bytes.size())) {
    case AudioDecoder::Format::OggVorbis: {
        DecodedAudio info;
        long frames = 0;
        if (!AudioDecoder::probeOgg(bytes.data(), bytes.size(), info, frames, error)) break;
        // Music is streamed; an effect is decoded when it first plays and mixed
        // from memory like any sound, so effects overlap and none stops the music.
        clip->streamed_ = double(frames) / info.sampleRate > kLongestDecoded;
        // The bytes read here go away with this call; decode() goes back to path_ for them.
        clip->decoded_ = false;
        clip->sampleRate_ = info.sampleRate;
        clip->channels_ = info.channels;
        clip->frames_ = frames;
        return clip;
    }
    case AudioDecoder::Format::Wav: {
        // A WAV effect is checked now (a bad file is reported at load, as
        // before) but its samples are only converted when first needed.
        DecodedAudio decoded;
        if (!AudioDecoder::decodeWav(bytes.data(), bytes.size(), decoded, error)) break;
        clip->sampleRate_ = decoded.sampleRate;
        clip->channels_ = decoded.channels;
        clip->frames_ = decoded.channels > 0 ? long(decoded.samples.size()) / decoded.channels : 0;
        clip->samples_ = std::move(decoded.samples);
        return clip;
    }
    case AudioDecoder::Format::Unknown:
        error = bytes.empty() ? "the file is empty" : "not a WAV or Ogg Vorbis file";
        break;
    }
    log::error("Audio: cannot read sound file '" + path + "': " + error);
    return nullptr;
}

int AudioClip::sampleRate() const {
    return sampleRate_;
}

int AudioClip::channels() const {
    return channels_;
}

long AudioClip::frames() const {
    return frames_;
}

const std::vector<int16_t>& AudioClip::samples() const {
    if (!decoded_) decode();
    return samples_;
}

void AudioClip::decode() const {
    // Set before the attempt, so a failed read is not repeated: later samples() calls return the
    // empty vector without touching the file or logging again.
    decoded_ = true;
    std::ifstream in(path_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedAudio decoded;
    std::string error;
    if (!in.good() && bytes.empty())
        error = "the file went missing";
    else if (AudioDecoder::decode(bytes.data(), bytes.size(), decoded, error)) {
        samples_ = std::move(decoded.samples);
        return;
    }
    log::error("Audio: cannot read sound file '" + path_ + "': " + error);
    // frames_ and sampleRate_ keep the probed values, so duration() still reports the full length.
    samples_.clear();
}

} // namespace wn
