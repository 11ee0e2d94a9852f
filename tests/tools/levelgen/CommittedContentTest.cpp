// Checks the committed catalogues and definitions against the rules the game
// and the content checker rely on, using the same word lists as the generator.
#include "tools/levelgen/BlockList.h"
#include "tools/levelgen/CatalogueGenerator.h"
#include "tools/levelgen/DefinitionTable.h"
#include "tools/levelgen/LetterBag.h"
#include "tools/levelgen/Lexicon.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace wn::levelgen {
namespace {

const std::filesystem::path kSource = WORDNEST_SOURCE_DIR;

// Starts with one empty item, so n commas give n + 1 items: "a,,b" gives a, an empty item and b,
// and an empty text gives one empty item instead of none. Callers that want an empty list there
// have to convert it.
std::vector<std::string> split(const char* text) {
    std::vector<std::string> items(1);
    for (const char* c = text; *c; ++c) {
        if (*c == ',')
            items.emplace_back();
        else
            items.back() += *c;
    }
    return items;
}

struct ReadLevel {
    std::string where; // "WordSearch level 12" for messages
    // Counts from 0 across the whole catalogue, not within a world; the text in where shows it
    // plus one.
    int index = 0;
    bool bonus = false;
    // True when the element is there, even if it is empty, so a plain level carrying an empty one
    // is still noticed.
    bool hasAdditionalLetters = false;
    std::vector<std::string> letters, additionalLetters, words, extras, solved;
    // Joins the main and the bonus letters, which together are what a word of the level may draw
    // on.
    std::string offered() const {
        std::string out;
        for (const auto& l : letters)
            out += l;
        for (const auto& l : additionalLetters)
            out += l;
        return out;
    }
};

struct ReadCatalogue {
    std::string name;
    pugi::xml_document doc;
    std::vector<ReadLevel> levels;
    bool loaded = false;
};

// Loads the word lists and both catalogues once for the whole suite, as the tests only read them.
// The members are static because SetUpTestSuite runs before any fixture object exists.
class CommittedContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        lexicon_ = new Lexicon;
        blocked_ = new BlockList;
        ASSERT_TRUE(blocked_->load(kSource / "content/words/blocklist.txt"));
        // These lists come from the system and not from the source tree, so the suite fails on a
        // machine without them.
        ASSERT_TRUE(lexicon_->loadScowl("/usr/share/dict/scowl"));
        // Takes the block list as input, so that has to be loaded by now.
        lexicon_->build(*blocked_);
        catalogues_ = new std::vector<ReadCatalogue>(2);
        const char* names[] = {"WordSearch", "WordSearch 2"};
        for (int i = 0; i < 2; ++i) {
            ReadCatalogue& c = (*catalogues_)[static_cast<std::size_t>(i)];
            c.name = names[i];
            const auto file = kSource / "content/levels" / (c.name + ".xml");
            // By default pugixml drops comments and processing instructions. Keeping them lets
            // DocumentShape meet such nodes and fail on their type.
            c.loaded =
                c.doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
            // Runs on across packs and worlds and restarts only with the next catalogue.
            int index = 0;
            for (auto pack : c.doc.child("xml").children("category"))
                for (auto world : pack.children())
                    for (auto node : world.children()) {
                        ReadLevel l;
                        l.index = index++;
                        l.where = c.name + " level " + std::to_string(l.index + 1);
                        l.bonus = std::string(node.attribute("bonus").value()) == "yes";
                        l.letters = split(node.child_value("letters"));
                        l.hasAdditionalLetters = node.child("additional_letters");
                        if (l.hasAdditionalLetters)
                            l.additionalLetters = split(node.child_value("additional_letters"));
                        l.words = split(node.child_value("words"));
                        l.extras = split(node.child_value("additional_words"));
                        l.solved = split(node.child_value("solved_words"));
                        // An empty element was split into one empty item. Clearing it makes the
                        // empty() and size checks, and the comparison with the expected extras,
                        // mean what they say.
                        if (l.extras == std::vector<std::string>{""}) l.extras.clear();
                        if (l.solved == std::vector<std::string>{""}) l.solved.clear();
                        c.levels.push_back(std::move(l));
                    }
        }
    }
    static void TearDownTestSuite() {
        delete catalogues_;
        delete blocked_;
        delete lexicon_;
    }

    static Lexicon* lexicon_;
    static BlockList* blocked_;
    static std::vector<ReadCatalogue>* catalogues_;
};

Lexicon* CommittedContent::lexicon_ = nullptr;
BlockList* CommittedContent::blocked_ = nullptr;
std::vector<ReadCatalogue>* CommittedContent::catalogues_ = nullptr;

TEST_F(CommittedContent, NoBlockedWordAppears) {
    // With an empty block list the checks below would pass without testing anything.
    ASSERT_FALSE(blocked_->words().empty());
    for (const auto& c : *catalogues_) {
        ASSERT_TRUE(c.loaded) << c.name;
        for (const auto& l : c.levels)
            for (const auto* list : {&l.words, &l.extras, &l.solved})
                for (const auto& w : *list)
                    EXPECT_FALSE(blocked_->contains(w)) << l.where << ": " << w;
    }
}

TEST_F(CommittedContent, DocumentShape) {
    for (const auto& c : *catalogues_) {
        ASSERT_TRUE(c.loaded) << c.name;
        EXPECT_GE(c.levels.size(), 2000u) << c.name;
        int packs = 0;
        for (auto node : c.doc.child("xml").children()) {
            ASSERT_EQ(node.type(), pugi::node_element) << c.name;
            ASSERT_STREQ(node.name(), "category") << c.name;
            ++packs;
            EXPECT_FALSE(std::string(node.attribute("name").value()).empty()) << c.name;
            int worlds = 0;
            for (auto world : node.children()) {
                ++worlds;
                ASSERT_EQ(world.type(), pugi::node_element) << c.name << " pack " << packs;
                EXPECT_FALSE(std::string(world.attribute("title").value()).empty()) << c.name;
                // The attribute has to equal the largest letter count in the world, not merely
                // cover it: levels with 3 and with 4 + 1 letters need exactly 5.
                int most = 0;
                for (auto level : world.children()) {
                    ASSERT_EQ(level.type(), pugi::node_element)
                        << c.name << " " << world.attribute("title").value();
                    const std::string bonus = level.attribute("bonus").value();
                    EXPECT_TRUE(bonus == "yes" || bonus == "no");
                    for (const char* name : {"letters", "words", "additional_words", "solved_words"})
                        EXPECT_TRUE(level.child(name)) << name;
                    int offered = static_cast<int>(split(level.child_value("letters")).size());
                    // The element has to be looked for first: a missing one reads as an empty
                    // text, which split would count as one letter.
                    if (level.child("additional_letters"))
                        offered += static_cast<int>(split(level.child_value("additional_letters")).size());
                    most = std::max(most, offered);
                }
                EXPECT_EQ(world.attribute("maxletters").as_int(), most)
                    << c.name << " " << world.attribute("title").value();
            }
            EXPECT_LE(worlds, 5) << c.name;
        }
        EXPECT_LE(packs, 7) << c.name;
    }
}

TEST_F(CommittedContent, EveryLevelFollowsTheWordRules) {
    for (const auto& c : *catalogues_) {
        std::set<std::string> letterSets;
        for (const auto& l : c.levels) {
            const LetterBag offered(l.offered());
            ASSERT_TRUE(offered.valid()) << l.where;
            // The key ignores letter order, so levels offering tea and eat clash. It covers the
            // bonus letters too, so dividing the same letters differently between main and bonus
            // is still a repeat.
            EXPECT_TRUE(letterSets.insert(offered.key()).second) << l.where << " repeats " << offered.key();
            for (const auto& letter : l.letters)
                EXPECT_EQ(letter.size(), 1u) << l.where;

            if (l.bonus) {
                EXPECT_TRUE(l.hasAdditionalLetters) << l.where;
                EXPECT_GE(l.additionalLetters.size(), 1u) << l.where;
                EXPECT_LE(l.additionalLetters.size(), 2u) << l.where;
                EXPECT_GE(l.solved.size(), 1u) << l.where;
                EXPECT_LE(l.solved.size(), 3u) << l.where;
            } else {
                EXPECT_FALSE(l.hasAdditionalLetters) << l.where;
                EXPECT_TRUE(l.solved.empty()) << l.where;
            }
            // Solved words take up grid space along with the targets, so they count towards the
            // same limit.
            EXPECT_LE(l.words.size() + l.solved.size(), static_cast<std::size_t>(kMaxGridWords)) << l.where;

            // The column count decides how long a word may be. A plain level with 3 words has one
            // column and allows 8 letters; a fourth word, or any bonus level, means two columns
            // and at most 7.
            const bool twoColumns = l.bonus || l.words.size() >= 4;
            // The index starts at 0, so exactly the first kEarlyLevels levels get the early limit.
            const int maxTier = l.index < kEarlyLevels ? kEarlyTargetTier : kTargetTier;
            // Shared by targets and solved words, so no word may be in both; it also filters the
            // extras further down.
            std::set<std::string> shown;
            bool usesAll = false, needsBonusLetter = false;
            // Main letters only. A target that these cannot form has to draw on a bonus letter.
            std::string base;
            for (const auto& s : l.letters)
                base += s;
            for (const auto* list : {&l.words, &l.solved})
                for (const auto& w : *list) {
                    EXPECT_TRUE(shown.insert(w).second) << l.where << " repeats " << w;
                    EXPECT_TRUE(lexicon_->usable(w)) << l.where << ": " << w;
                    const int tier = lexicon_->tier(w);
                    // Tier 0 means the lexicon has no such word, so the upper limit alone would
                    // let unknown words through.
                    EXPECT_TRUE(tier > 0 && tier <= maxTier) << l.where << ": " << w << " is tier " << tier;
                    EXPECT_TRUE(offered.canForm(w)) << l.where << ": " << w;
                    EXPECT_LE(w.size(), twoColumns ? 7u : 8u) << l.where << ": " << w;
                }
            for (const auto& w : l.words) {
                // The word is already known to fit the bag, so equal length means that it uses
                // every letter: 5 offered letters and a word of 5 leave none over.
                usesAll = usesAll || static_cast<int>(w.size()) == offered.size();
                needsBonusLetter = needsBonusLetter || !LetterBag(base).canForm(w);
            }
            EXPECT_TRUE(usesAll) << l.where << ": no target uses every letter";
            if (l.bonus) {
                EXPECT_TRUE(needsBonusLetter) << l.where << ": no target needs a bonus letter";
            }

            // The extras must be exactly the formable words up to kExtraTierLimit that are not
            // shown already, in the order in which formable returns them. A missing word, a
            // surplus one or a different order fails.
            std::vector<std::string> expected;
            for (const LexWord* w : lexicon_->formable(offered, kExtraTierLimit))
                if (!shown.count(w->text)) expected.push_back(w->text);
            EXPECT_EQ(l.extras, expected) << l.where;
        }
    }
}

// Indexes 0 and 1 follow the order of the names in SetUpTestSuite. EveryLevelFollowsTheWordRules
// looks for repeats within one catalogue, this test between the two.
TEST_F(CommittedContent, CataloguesShareNoLetterSet) {
    std::set<std::string> story;
    for (const auto& l : (*catalogues_)[0].levels)
        story.insert(LetterBag(l.offered()).key());
    for (const auto& l : (*catalogues_)[1].levels)
        EXPECT_FALSE(story.count(LetterBag(l.offered()).key())) << l.where;
}

TEST_F(CommittedContent, DifficultyClimbs) {
    for (const auto& c : *catalogues_) {
        // Checked first because n - 100 below is unsigned and would wrap on a short catalogue, and
        // because each tenth needs levels to average.
        ASSERT_GE(c.levels.size(), 300u);
        EXPECT_EQ(c.levels.front().letters.size(), 3u) << c.name;
        EXPECT_EQ(c.levels.front().words.size(), 3u) << c.name;
        // Mean of value over the levels from `from` up to but not including `to`. The range must
        // not be empty, as its length is the divisor.
        auto average = [&](std::size_t from, std::size_t to, auto value) {
            double sum = 0;
            for (std::size_t i = from; i < to; ++i)
                sum += value(c.levels[i]);
            return sum / static_cast<double>(to - from);
        };
        auto letters = [](const ReadLevel& l) { return static_cast<double>(l.offered().size()); };
        auto words = [](const ReadLevel& l) { return static_cast<double>(l.words.size()); };
        // Each tenth of the catalogue asks at least as much as the one before.
        const std::size_t tenth = c.levels.size() / 10;
        // With 2005 levels a tenth is 200 and the parts cover indexes 0 to 1999; the last five
        // belong to no part.
        for (std::size_t part = 1; part < 10; ++part) {
            // The letter average may stay level from one tenth to the next, while the word average
            // has to rise strictly.
            EXPECT_GE(average(part * tenth, (part + 1) * tenth, letters),
                      average((part - 1) * tenth, part * tenth, letters));
            EXPECT_GT(average(part * tenth, (part + 1) * tenth, words),
                      average((part - 1) * tenth, part * tenth, words));
        }
        const std::size_t n = c.levels.size();
        EXPECT_GE(average(n - 100, n, letters), 6.5) << c.name;
        EXPECT_GE(average(n - 100, n, words), 10.0) << c.name;
        int bonus = 0;
        for (const auto& l : c.levels)
            bonus += l.bonus;
        // The division rounds down: 2005 levels must hold exactly 200 bonus levels.
        EXPECT_EQ(bonus, static_cast<int>(n / 10)) << c.name;
    }
}

TEST_F(CommittedContent, DefinitionsAreWellFormed) {
    std::ifstream in(kSource / "content/words/definitions.tsv", std::ios::binary);
    ASSERT_TRUE(in);
    // A definition may belong to a target, an extra or a solved word of either catalogue.
    std::set<std::string> known;
    for (const auto& c : *catalogues_)
        for (const auto& l : c.levels)
            for (const auto* list : {&l.words, &l.extras, &l.solved})
                known.insert(list->begin(), list->end());
    std::string line, previous;
    int lines = 0, targetsDefined = 0;
    while (std::getline(in, line)) {
        ++lines;
        // Empty fields are kept, so a line ending in its second tab still has three fields and
        // fails on the empty gloss instead.
        std::vector<std::string> fields(1);
        for (char ch : line) {
            if (ch == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(ch);
        }
        ASSERT_EQ(fields.size(), 3u) << line;
        // Strictly less, so a word listed twice fails as well as one out of order. As previous
        // starts empty, an empty word on the first line fails too.
        EXPECT_LT(previous, fields[0]) << "not sorted at " << line;
        previous = fields[0];
        EXPECT_TRUE(known.count(fields[0])) << fields[0] << " is in no catalogue";
        EXPECT_TRUE(fields[1] == "noun" || fields[1] == "verb" || fields[1] == "adj" || fields[1] == "adv")
            << line;
        EXPECT_FALSE(fields[2].empty()) << line;
        EXPECT_LE(fields[2].size(), kMaxGlossLength) << line;
        // Adds 1 for either word. Sorted words cannot repeat, so a total of 2 means that both were
        // found.
        targetsDefined += fields[0] == "eat" || fields[0] == "tea";
    }
    EXPECT_EQ(targetsDefined, 2); // the very first level's words are explained
    EXPECT_GT(lines, 1000);
}

} // namespace
} // namespace wn::levelgen
