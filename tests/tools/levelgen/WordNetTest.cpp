/*
 * Checks how an inflected word is traced to its base form and given a short definition. Small
 * databases are built in memory from lemmas and exceptions, or loaded from files in WordNet's own
 * layout. From there baseForms finds the candidates, define picks one sense, and DefinitionTable
 * shortens glosses and lays them out as sorted lines. One test asks the installed database and is
 * skipped where there is none.
 */
#include "tools/levelgen/WordNet.h"
#include "tools/levelgen/DefinitionTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wn::levelgen {
namespace {

using P = PartOfSpeech;

// Includes words with more than one reading: saw is a noun, a verb and the past of see, and
// running is a noun as well as a form of run.
WordNet smallWordNet() {
    WordNet wn;
    for (const char* n : {"cat", "glass", "box", "church", "dish", "man", "fly", "spoonful", "goose", "ax",
                          "axis", "saw", "running"})
        wn.addLemma(P::Noun, n, 1, "a noun");
    for (const char* v : {"cat", "run", "make", "bake", "try", "fly", "see", "saw"})
        wn.addLemma(P::Verb, v, 1, "a verb");
    for (const char* a : {"tall", "nice", "fine"})
        wn.addLemma(P::Adj, a, 1, "an adjective");
    wn.addException(P::Noun, "geese", "goose");
    wn.addException(P::Noun, "axes", "ax");
    // A second exception for the same word adds a base and does not replace the first, so axes
    // leads to both ax and axis.
    wn.addException(P::Noun, "axes", "axis");
    wn.addException(P::Verb, "running", "run");
    wn.addException(P::Verb, "tried", "try");
    wn.addException(P::Verb, "saw", "see");
    return wn;
}

TEST(WordNet, MorphyFindsBaseForms) {
    const WordNet wn = smallWordNet();
    struct Case {
        const char* word;
        P pos;
        std::vector<std::string> bases;
    };
    // Bases are compared in order. A base counts only if it is a lemma of the part of speech asked
    // for: dogs gives nothing because dog was never added, and cats gives nothing as an adverb.
    const Case cases[] = {
        {"cats", P::Noun, {"cat"}},
        {"cat", P::Noun, {"cat"}},
        {"glasses", P::Noun, {"glass"}},
        {"glass", P::Noun, {"glass"}}, // "ss" is not a plural ending
        {"boxes", P::Noun, {"box"}},
        {"churches", P::Noun, {"church"}},
        {"dishes", P::Noun, {"dish"}},
        {"men", P::Noun, {"man"}},
        {"flies", P::Noun, {"fly"}},
        {"flies", P::Verb, {"fly"}},
        {"spoonsful", P::Noun, {"spoonful"}},
        {"geese", P::Noun, {"goose"}},
        {"axes", P::Noun, {"ax", "axis"}},
        {"makes", P::Verb, {"make"}},
        {"baked", P::Verb, {"bake"}},
        {"running", P::Verb, {"run"}},
        {"running", P::Noun, {"running"}},
        {"tried", P::Verb, {"try"}},
        {"saw", P::Verb, {"saw", "see"}}, // the word itself comes first
        {"taller", P::Adj, {"tall"}},
        {"nicer", P::Adj, {"nice"}},
        {"finest", P::Adj, {"fine"}},
        {"cats", P::Adv, {}},
        {"dogs", P::Noun, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wn.baseForms(c.word, c.pos), c.bases) << c.word << " as " << partOfSpeechName(c.pos);
}

TEST(WordNet, DefinePrefersTheMostUsedSense) {
    WordNet wn;
    // The third argument is how often the sense is used. For runs both lemmas are candidates, and
    // the verb's 40 beats the noun's 3.
    wn.addLemma(P::Noun, "run", 3, "a score in baseball");
    wn.addLemma(P::Verb, "run", 40, "move fast by using one's feet; \"Don't run\"");
    wn.addLemma(P::Noun, "saw", 5, "hand tool for cutting");
    wn.addLemma(P::Verb, "see", 5, "perceive by sight");
    // Gives saw a second candidate with the same count of 5 as the noun, so the count cannot
    // decide between them.
    wn.addException(P::Verb, "saw", "see");

    auto runs = wn.define("runs");
    ASSERT_TRUE(runs);
    EXPECT_EQ(runs->pos, P::Verb);
    EXPECT_EQ(runs->lemma, "run");
    EXPECT_EQ(runs->gloss, "move fast by using one's feet");

    auto saw = wn.define("saw"); // equally used: the word as written wins
    ASSERT_TRUE(saw);
    EXPECT_EQ(saw->pos, P::Noun);
    EXPECT_EQ(saw->gloss, "hand tool for cutting");

    EXPECT_FALSE(wn.define("xyzzy"));
}

TEST(WordNet, DefinitionPartDropsExamples) {
    // The text is cut at the first double quote, along with the semicolon and spaces before it. A
    // gloss that is only an example keeps its words without the quotes, so it does not end up
    // empty, and `good' does not start an example.
    const std::pair<const char*, const char*> cases[] = {
        {"feline mammal; \"cats purr\"", "feline mammal"},
        {"a unit; \"one\"; \"two\"  ", "a unit"},
        {"plain words  ", "plain words"},
        {"\"only an example\"", "only an example"},
        {"(of `good') better; \"x\"", "(of `good') better"},
    };
    for (const auto& [gloss, def] : cases)
        EXPECT_EQ(WordNet::definitionPart(gloss), def) << gloss;
}

TEST(DefinitionTable, ShortensAtAWordBoundary) {
    EXPECT_EQ(DefinitionTable::shorten("take in solid food"), "take in solid food");
    std::string longText;
    // Adds 12 characters at a time and stops at 204, which is over the limit.
    while (longText.size() < 200)
        longText += "gregarious, ";
    const std::string cut = DefinitionTable::shorten(longText);
    EXPECT_LE(cut.size(), kMaxGlossLength);
    // Guards the lines below, where size() - 3 is unsigned and would wrap on a shorter text.
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    const std::string kept = cut.substr(0, cut.size() - 3);
    // What is kept has to be an unchanged prefix of the input.
    EXPECT_EQ(longText.compare(0, kept.size(), kept), 0);
    EXPECT_EQ(kept.back(), 's'); // ends on a whole word, not on its comma
    // A text of 120 characters comes back at full length although it has no space to cut at.
    EXPECT_EQ(std::string(120, 'x').size(), DefinitionTable::shorten(std::string(120, 'x')).size());
}

TEST(DefinitionTable, LinesAreSortedAndSkipUnknownWords) {
    WordNet wn;
    wn.addLemma(P::Noun, "cat", 2, "feline mammal");
    wn.addLemma(P::Verb, "eat", 9, "take in solid food");
    wn.addException(P::Verb, "ate", "eat");
    // Lines are keyed by the word as given, not by its lemma, so ate and eat each get one with the
    // same gloss. zzz has no definition and gets none.
    EXPECT_EQ(DefinitionTable::build({"ate", "cats", "zzz", "eat"}, wn),
              "ate\tverb\ttake in solid food\ncats\tnoun\tfeline mammal\neat\tverb\ttake in solid food\n");
}

// The real file layout: index lines point at byte offsets of data lines.
TEST(WordNet, LoadsIndexDataAndExceptionFiles) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("levelgen-wordnet-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string header = "  1 This is a licence header line\n";
    // Pads an offset to the eight digits of WordNet's files. It must have no more than eight, as
    // the subtraction is unsigned.
    auto at = [](std::size_t offset) {
        std::string digits = std::to_string(offset);
        return std::string(8 - digits.size(), '0') + digits;
    };
    // A data line begins with its own byte offset. The first follows the header directly; the
    // second also depends on the length of the first line, so the lines have to be built in this
    // order.
    const std::string goose = at(header.size());
    const std::string first = goose + " 05 n 01 goose 0 000 | web-footed bird; \"a goose honked\"  \n";
    const std::string cat = at(header.size() + first.size());
    const std::string second = cat + " 05 n 01 cat 0 000 | feline mammal  \n";
    auto put = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
    put("data.noun", header + first + second);
    // The number after the synset count says how many pointer symbols follow. cat has one, the @,
    // and goose has none, so the offset sits one field later for cat and cannot be read from a
    // fixed column.
    put("index.noun", header + "cat n 1 1 @ 1 0 " + cat + "  \ngoose n 1 0 1 0 " + goose + "  \n");
    for (const char* empty : {"data.verb", "data.adj", "data.adv", "index.verb", "index.adj", "index.adv"})
        put(empty, header);
    // The only exception file written, so load has to succeed without those for the other parts of
    // speech.
    put("noun.exc", "geese goose\n");

    WordNet wn;
    ASSERT_TRUE(wn.load(dir));
    auto cats = wn.define("cats");
    ASSERT_TRUE(cats);
    EXPECT_EQ(cats->gloss, "feline mammal");
    auto geese = wn.define("geese");
    ASSERT_TRUE(geese);
    EXPECT_EQ(geese->lemma, "goose");
    EXPECT_EQ(geese->gloss, "web-footed bird");
    std::filesystem::remove_all(dir);
}

TEST(WordNet, InstalledDatabaseKnowsEverydayInflections) {
    WordNet wn;
    // The database is a system package, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists("/usr/share/wordnet/index.noun"))
        GTEST_SKIP() << "wordnet-base is not installed";
    ASSERT_TRUE(wn.load("/usr/share/wordnet"));
    const std::pair<const char*, const char*> cases[] = {
        {"cats", "cat"}, {"geese", "goose"}, {"ate", "eat"}, {"running", "run"}, {"churches", "church"},
    };
    for (const auto& [word, lemma] : cases) {
        auto def = wn.define(word);
        ASSERT_TRUE(def) << word;
        EXPECT_EQ(def->lemma, lemma) << word;
        EXPECT_FALSE(def->gloss.empty()) << word;
    }
}

} // namespace
} // namespace wn::levelgen
