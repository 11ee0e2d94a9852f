#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/platform/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace wn {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> samples) {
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
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedAudio decoded;
    std::string error;
    if (!AudioDecoder::decode(bytes.data(), bytes.size(), decoded, error)) {
        log::error("Audio: cannot read sound file '" + path + "': " + error);
        return nullptr;
    }
    return fromSamples(std::filesystem::path(path).stem().string(), decoded.sampleRate, decoded.channels,
                       std::move(decoded.samples));
}

} // namespace wn
