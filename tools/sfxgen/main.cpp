// sfxgen: renders every sound the sound tables name (music.json and sfx.json,
// edited by hand; read from --tables, by default the output folder) and the
// rising letter series.
//
//   sfxgen [--out DIR] [--tables DIR] [--seed N] [--only NAME]... [--letter-series N] [--list]
#include "tools/sfxgen/EffectBank.h"
#include "tools/sfxgen/MusicComposer.h"
#include "tools/sfxgen/OggWriter.h"
#include "tools/sfxgen/Rng.h"
#include "tools/sfxgen/SoundCatalog.h"
#include "tools/sfxgen/WavWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Used unless --seed is given. Each sound's generator is derived from it together with the sound's
// name.
constexpr uint64_t kDefaultSeed = 20240611;
// On the libvorbis VBR scale that OggWriter::write takes, where 1 is the top.
constexpr float kMusicQuality = 0.45f;

void usage() {
    std::fprintf(stderr, "usage: sfxgen [--out DIR] [--tables DIR] [--seed N] [--only NAME]... "
                         "[--letter-series N] [--list]\n");
}

// Prints one line per finished file. Silence shows as -120 because the logarithm of 0 has no
// finite value; a peak of 0.5 shows as -6.02.
void report(const std::string& file, const sfx::StereoBuffer& b) {
    const float peak = b.peak();
    std::printf("%-34s %7.3f s  peak %6.2f dBFS\n", file.c_str(), b.seconds(),
                peak > 0 ? 20.0 * std::log10(peak) : -120.0);
}

// Adds the .wav extension itself, so callers pass a bare name. The generator that rendered the
// sound also supplies the dither, and a failure is printed here, leaving the caller only the
// result to track.
bool writeWav(const std::string& dir, const std::string& name, const sfx::StereoBuffer& b, sfx::Rng& rng) {
    std::string error;
    const std::string file = name + ".wav";
    if (!sfx::WavWriter::write((std::filesystem::path(dir) / file).string(), b.toPcm16(rng), 2,
                               sfx::kSampleRate, error)) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return false;
    }
    report(file, b);
    return true;
}

} // namespace

// Exits with 0 when everything was written, 1 when a table, the output folder or a sound failed,
// and 2 for bad arguments or an unknown name in --only.
int main(int argc, char** argv) {
    std::string out = "content/sounds";
    std::string tables;
    uint64_t seed = kDefaultSeed;
    int letterSeries = 8;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i onto the option's value, so the loop does not read that value as an option.
        // Gives null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--out" || a == "--tables" || a == "--seed" || a == "--only" || a == "--letter-series") {
            const char* v = value();
            if (!v) {
                usage();
                return 2;
            }
            if (a == "--out") out = v;
            if (a == "--tables") tables = v;
            if (a == "--seed") seed = std::strtoull(v, nullptr, 10);
            if (a == "--only") only.insert(v);
            // Text that is not a number gives 0, which writes no letter series.
            if (a == "--letter-series") letterSeries = std::atoi(v);
        } else if (a == "--list") {
            // Acts as soon as it is reached, so --out and --tables count only if they come before
            // it.
            std::string error;
            if (!sfx::SoundCatalog::load(tables.empty() ? out : tables, error)) {
                std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
                return 1;
            }
            for (const auto& e : sfx::SoundCatalog::all())
                std::printf("%2d %-28s %s\n", e.id, e.name.c_str(), sfx::SoundCatalog::clipFile(e).c_str());
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    if (std::string error; !sfx::SoundCatalog::load(tables.empty() ? out : tables, error)) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return 1;
    }
    // Checked before anything is created or rendered, so a mistyped name leaves no partial output.
    for (const std::string& n : only)
        if (!sfx::SoundCatalog::find(n)) {
            std::fprintf(stderr, "sfxgen: no sound named \"%s\"\n", n.c_str());
            return 2;
        }

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // Only the error code is tested, because create_directories also returns false when the folder
    // already exists.
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    bool ok = true;
    for (const auto& e : sfx::SoundCatalog::all()) {
        if (!only.empty() && !only.count(e.name)) continue;
        // A fresh generator per sound, so rendering one with --only starts from the same random
        // state as a full run.
        sfx::Rng rng = sfx::Rng::forName(seed, e.name);
        if (e.music) {
            const sfx::StereoBuffer b = sfx::MusicComposer::render(e.name, rng);
            std::string error;
            const std::string file = sfx::SoundCatalog::clipFile(e);
            // Drawn from the sound's own generator, with no clock involved, to keep runs
            // repeatable.
            const auto serial = uint32_t(rng.next());
            // An empty buffer never reaches the writer, which leaves the error text empty and
            // selects the "no music" message below.
            if (b.frameCount() == 0 || !sfx::OggWriter::write((std::filesystem::path(out) / file).string(), b,
                                                              kMusicQuality, serial, e.name, error)) {
                std::fprintf(stderr, "sfxgen: %s: %s\n", e.name.c_str(),
                             error.empty() ? "no music" : error.c_str());
                // One failure does not stop the run: the remaining sounds are still rendered, and
                // the exit code becomes 1.
                ok = false;
                continue;
            }
            report(file, b);
        } else {
            const sfx::StereoBuffer b = sfx::EffectBank::render(e.name, rng);
            if (b.frameCount() == 0) {
                std::fprintf(stderr, "sfxgen: no recipe for %s\n", e.name.c_str());
                ok = false;
                continue;
            }
            // The call stands left of && so that it runs even after an earlier failure. The stem
            // turns letterSelected.wav into letterSelected, since writeWav puts the extension
            // back.
            ok = writeWav(out, std::filesystem::path(e.clip).stem().string(), b, rng) && ok;
        }
    }
    // letterSelected_1.wav ... : the same pluck one scale step higher per letter.
    if (only.empty() || only.count("letterSelected"))
        for (int step = 0; step < letterSeries; ++step) {
            // File numbers start at 1 and steps at 0, so the default of 8 writes _1 to _8 from
            // steps 0 to 7.
            const std::string name = "letterSelected_" + std::to_string(step + 1);
            sfx::Rng rng = sfx::Rng::forName(seed, name);
            // The argument is rendered before writeWav starts, so the dither draws come after
            // those of the rendering.
            ok = writeWav(out, name, sfx::EffectBank::letterStep(rng, step), rng) && ok;
        }
    return ok ? 0 : 1;
}
