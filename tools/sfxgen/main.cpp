// sfxgen: renders every sound the sound tables name (music.json and sfx.json,
// edited by hand; read from --tables, by default the output folder) and the
// rising letter series, all as Ogg Vorbis.
//
//   sfxgen [--out DIR] [--tables DIR] [--seed N] [--only NAME]... [--letter-series N] [--list]
//   sfxgen --compare [--out DIR] [--tables DIR] [--seed N] [--only NAME]... [--letter-series N]
//
// --compare writes nothing: it renders the effects again and measures the
// files in DIR against that output (see Fidelity.h), printing a table; it
// fails when a file strays past the limits or does not match its recipe.
#include "tools/sfxgen/EffectBank.h"
#include "tools/sfxgen/Fidelity.h"
#include "tools/sfxgen/MusicComposer.h"
#include "tools/sfxgen/OggWriter.h"
#include "tools/sfxgen/Rng.h"
#include "tools/sfxgen/SoundCatalog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

constexpr uint64_t kDefaultSeed = 20240611;
constexpr float kMusicQuality = 0.45f;
// Effects are short, bright and often heard on their own, right after a tap,
// where coding noise shows first. Each is written at the lowest quality of
// this ladder at which it passes the fidelity check (Fidelity.h), so a click
// gets the bits it needs and a soft chime no more. The ladder starts at 0.4
// (about 128 kbit/s for stereo music), where Vorbis already keeps the full
// band and is near-transparent by ear: lower settings narrow the band and
// fill it with shaped noise, faults a band-level measure sees only in part.
constexpr float kEffectQualities[] = {0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
// The rising letter series is rendered on request only: no sound table names it yet.
constexpr int kDefaultLetterSeries = 0;

void usage() {
    std::fprintf(stderr, "usage: sfxgen [--out DIR] [--tables DIR] [--seed N] [--only NAME]... "
                         "[--letter-series N] [--list | --compare]\n");
}

void report(const std::string& file, const sfx::StereoBuffer& b, float quality) {
    const float peak = b.peak();
    std::printf("%-34s %7.3f s  peak %6.2f dBFS  quality %.2f\n", file.c_str(), b.seconds(),
                peak > 0 ? 20.0 * std::log10(peak) : -120.0, quality);
}

bool writeEffect(const std::string& dir, const std::string& file, const std::string& name,
                 const sfx::StereoBuffer& b, sfx::Rng& rng) {
    std::string error;
    if (std::filesystem::path(file).extension() != ".ogg") {
        std::fprintf(stderr, "sfxgen: %s: effects are written as Ogg Vorbis; name the clip %s.ogg\n",
                     file.c_str(), name.c_str());
        return false;
    }
    const auto serial = uint32_t(rng.next());
    const std::string path = (std::filesystem::path(dir) / file).string();
    for (float quality : kEffectQualities) {
        sfx::Fidelity::Result r;
        if (!sfx::OggWriter::write(path, b, quality, serial, name, error) ||
            !sfx::Fidelity::measureFile(path, b, r, error)) {
            std::fprintf(stderr, "sfxgen: %s: %s\n", file.c_str(), error.c_str());
            return false;
        }
        if (r.passed()) {
            report(file, b, quality);
            return true;
        }
    }
    std::fprintf(stderr, "sfxgen: %s strays past the fidelity limits even at the highest quality\n",
                 file.c_str());
    return false;
}

// The effects (and the letter series) in table order, rendered as the writing run renders them.
template <class Visit> void forEachEffect(const std::set<std::string>& only, uint64_t seed, int letterSeries,
                                         Visit visit) {
    for (const auto& e : sfx::SoundCatalog::all()) {
        if (e.music || (!only.empty() && !only.count(e.name))) continue;
        sfx::Rng rng = sfx::Rng::forName(seed, e.name);
        visit(e.clip, e.name, sfx::EffectBank::render(e.name, rng), rng);
    }
    // letterSelected_1 ... : the same pluck one scale step higher per letter.
    if (only.empty() || only.count("letterSelected"))
        for (int step = 0; step < letterSeries; ++step) {
            const std::string name = "letterSelected_" + std::to_string(step + 1);
            sfx::Rng rng = sfx::Rng::forName(seed, name);
            visit(name + ".ogg", name, sfx::EffectBank::letterStep(rng, step), rng);
        }
}

int compare(const std::string& dir, const std::set<std::string>& only, uint64_t seed, int letterSeries) {
    std::printf("%s\n", sfx::Fidelity::header().c_str());
    bool ok = true;
    int files = 0;
    forEachEffect(only, seed, letterSeries,
                  [&](const std::string& file, const std::string&, const sfx::StereoBuffer& b, sfx::Rng&) {
        sfx::Fidelity::Result r;
        std::string error;
        if (!sfx::Fidelity::measureFile((std::filesystem::path(dir) / file).string(), b, r, error)) {
            std::printf("%-28s %s\n", file.c_str(), error.c_str());
            ok = false;
            return;
        }
        std::printf("%s\n", sfx::Fidelity::row(file, r).c_str());
        ok = r.passed() && ok;
        ++files;
    });
    std::printf("%d files; limits: %s\n", files, sfx::Fidelity::limits().c_str());
    if (!ok) std::fprintf(stderr, "sfxgen: some effects stray past the limits (rows marked FAIL)\n");
    return ok && files > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "content/sounds";
    std::string tables;
    uint64_t seed = kDefaultSeed;
    int letterSeries = kDefaultLetterSeries;
    std::set<std::string> only;
    bool comparing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
            if (a == "--letter-series") letterSeries = std::atoi(v);
        } else if (a == "--compare") {
            comparing = true;
        } else if (a == "--list") {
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
    for (const std::string& n : only)
        if (!sfx::SoundCatalog::find(n)) {
            std::fprintf(stderr, "sfxgen: no sound named \"%s\"\n", n.c_str());
            return 2;
        }
    if (comparing) return compare(out, only, seed, letterSeries);

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    bool ok = true;
    for (const auto& e : sfx::SoundCatalog::all()) {
        if (!only.empty() && !only.count(e.name)) continue;
        sfx::Rng rng = sfx::Rng::forName(seed, e.name);
        if (e.music) {
            const sfx::StereoBuffer b = sfx::MusicComposer::render(e.name, rng);
            std::string error;
            const std::string file = sfx::SoundCatalog::clipFile(e);
            const auto serial = uint32_t(rng.next());
            if (b.frameCount() == 0 || !sfx::OggWriter::write((std::filesystem::path(out) / file).string(), b,
                                                              kMusicQuality, serial, e.name, error)) {
                std::fprintf(stderr, "sfxgen: %s: %s\n", e.name.c_str(),
                             error.empty() ? "no music" : error.c_str());
                ok = false;
                continue;
            }
            report(file, b, kMusicQuality);
        }
    }
    forEachEffect(only, seed, letterSeries,
                  [&](const std::string& file, const std::string& name, const sfx::StereoBuffer& b, sfx::Rng& rng) {
        if (b.frameCount() == 0) {
            std::fprintf(stderr, "sfxgen: no recipe for %s\n", name.c_str());
            ok = false;
            return;
        }
        ok = writeEffect(out, file, name, b, rng) && ok;
    });
    return ok ? 0 : 1;
}
