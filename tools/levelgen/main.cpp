// levelgen: writes the two word-game catalogues, and optionally the word
// definitions, from SCOWL, WordNet and our block list. The same seed always
// gives the same files, byte for byte.
#include "engine/platform/Log.h"
#include "tools/levelgen/BlockList.h"
#include "tools/levelgen/CatalogueGenerator.h"
#include "tools/levelgen/CatalogueReport.h"
#include "tools/levelgen/CatalogueWriter.h"
#include "tools/levelgen/DefinitionTable.h"
#include "tools/levelgen/Lexicon.h"
#include "tools/levelgen/TextFile.h"
#include "tools/levelgen/WordNet.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* kUsage = "usage: levelgen --seed N --out DIR [--definitions FILE] [--blocklist FILE]\n"
                     "                [--scowl DIR] [--wordnet DIR] [--report]\n";

// Command-line settings with their defaults. The seed has haveSeed beside it because 0 is a legal
// seed and could not mark a missing one.
struct Options {
    std::uint64_t seed = 0;
    bool haveSeed = false;
    std::filesystem::path out;
    std::filesystem::path definitions;
    std::filesystem::path blocklist = LEVELGEN_DEFAULT_BLOCKLIST;
    std::filesystem::path scowl = "/usr/share/dict/scowl";
    std::filesystem::path wordnet = "/usr/share/wordnet";
    bool report = false;
};

// Walks the arguments as option and value pairs, --report being the one option that stands alone.
// A repeated option takes its last value.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Steps i past the value it returns, so the loop does not read that value as an option. A
        // missing value gives null: "--out" in last place fails the parse.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--report") {
            o.report = true;
            continue;
        }
        const char* v = value();
        if (!v) return false;
        const std::string_view text = v;
        if (arg == "--seed") {
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), o.seed);
            // from_chars stops at the first character that is no digit, so the end check is what
            // turns down "12x"; out-of-range numbers come back through ec.
            if (ec != std::errc() || end != text.data() + text.size()) return false;
            o.haveSeed = true;
        } else if (arg == "--out") {
            o.out = v;
        } else if (arg == "--definitions") {
            o.definitions = v;
        } else if (arg == "--blocklist") {
            o.blocklist = v;
        } else if (arg == "--scowl") {
            o.scowl = v;
        } else if (arg == "--wordnet") {
            o.wordnet = v;
        } else {
            return false;
        }
    }
    return o.haveSeed && !o.out.empty();
}

} // namespace

// Exits with 2 for a bad command line, 1 when a step fails and 0 when the requested files are
// written.
int main(int argc, char** argv) {
    using namespace wn::levelgen;
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    BlockList blocked;
    Lexicon lexicon;
    if (!blocked.load(options.blocklist) || !lexicon.loadScowl(options.scowl)) return 1;
    lexicon.build(blocked);

    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    // The error code is tested, not the return value, since create_directories also returns false
    // when the directory already exists.
    if (ec) {
        wn::log::error("levelgen: cannot create " + options.out.string() + ": " + ec.message());
        return 1;
    }

    // Declared outside the loop so that one set and one generator serve both profiles, story
    // first.
    std::set<std::string> usedLetterSets;
    CatalogueGenerator generator(lexicon, usedLetterSets);
    std::vector<Catalogue> catalogues;
    for (const CatalogueProfile& profile : {CatalogueProfile::story(), CatalogueProfile::secondary()}) {
        auto catalogue = generator.generate(profile, options.seed);
        if (!catalogue) return 1;
        // The story file is already on disk if the secondary catalogue then fails, so exit code 1
        // can leave partial output.
        if (!CatalogueWriter::write(*catalogue, options.out / (catalogue->name + ".xml"))) return 1;
        if (options.report) std::fputs(CatalogueReport::describe(*catalogue, 20).c_str(), stdout);
        catalogues.push_back(std::move(*catalogue));
    }

    // WordNet is loaded only when a definitions file is asked for, and after the loop, because the
    // word list comes from both finished catalogues.
    if (!options.definitions.empty()) {
        WordNet wordnet;
        if (!wordnet.load(options.wordnet)) return 1;
        const auto words = DefinitionTable::wordsOf(catalogues);
        const std::string table = DefinitionTable::build(words, wordnet);
        if (!TextFile::write(options.definitions, table)) return 1;
        if (options.report) {
            const auto lines = std::count(table.begin(), table.end(), '\n');
            std::printf("definitions: %lld of %zu words\n", static_cast<long long>(lines), words.size());
        }
    }
    return 0;
}
