/*
 * Looks up a word's definition in WordNet's text files. For each part of speech, load reads an
 * index of lemmas, the data file with the glosses and a list of irregular forms. define asks
 * baseForms which lemmas a word can stand for, ranks them by the counts from the index and has
 * glossOf fetch the text. An index entry holds a byte offset into the data text, so the two files
 * must belong together. Lookups change no state.
 */
#include "tools/levelgen/WordNet.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <sstream>

namespace wn::levelgen {

namespace {

// Subscripted with index(pos), so the order must follow the values of PartOfSpeech.
constexpr std::array<const char*, 4> kFileSuffix{"noun", "verb", "adj", "adv"};

struct Rule {
    const char* ending;
    const char* replacement;
};
// morphy's detachment rules, tried in this order for each part of speech.
constexpr Rule kNounRules[] = {{"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                               {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
// Order matters where two rules fit: "hoping" is tried as "hope" before "hop".
constexpr Rule kVerbRules[] = {{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                               {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
constexpr Rule kAdjRules[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};

std::size_t index(PartOfSpeech pos) {
    return static_cast<std::size_t>(pos);
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// ok tells a file that cannot be opened from an empty one, since both give an empty string.
std::string readAll(const std::filesystem::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    if (ok) text << in.rdbuf();
    return text.str();
}

} // namespace

std::string_view partOfSpeechName(PartOfSpeech pos) {
    switch (pos) {
    case PartOfSpeech::Noun:
        return "noun";
    case PartOfSpeech::Verb:
        return "verb";
    case PartOfSpeech::Adj:
        return "adj";
    case PartOfSpeech::Adv:
        return "adv";
    }
    return "noun";
}

// The fields of a line are the lemma, its part of speech, the synset count, the pointer count,
// that many pointer symbols, the sense count, the tagged-sense count and the offsets. Only the
// first offset is kept. If a lemma comes twice, the first entry stays.
bool WordNet::loadIndex(const std::filesystem::path& file, LemmaMap& into) {
    bool ok = false;
    const std::string text = readAll(file, ok);
    if (!ok) return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ' ') continue; // the licence header
        std::istringstream fields(line);
        std::string lemma, pos;
        int synsets = 0, pointers = 0;
        fields >> lemma >> pos >> synsets >> pointers;
        // The number of symbols varies, so they are read past one by one; with a pointer count of
        // 2, the sense count is the seventh field.
        for (int i = 0; i < pointers; ++i) {
            std::string symbol;
            fields >> symbol;
        }
        Lemma entry;
        fields >> entry.senses >> entry.taggedSenses >> entry.firstOffset;
        // A line that ends early, or has text where a number is due, is skipped and the remaining
        // lines still load.
        if (!fields) {
            log::warning("levelgen: " + file.string() + ": unreadable index line for \"" + lemma + "\"");
            continue;
        }
        into.emplace(std::move(lemma), std::move(entry));
    }
    return true;
}

// A missing list is only a warning: baseForms then falls back on the rules for that part of
// speech. A line gives an inflected form and then its base forms, which are kept in file order.
void WordNet::loadExceptions(const std::filesystem::path& file, ExceptionMap& into) {
    bool ok = false;
    const std::string text = readAll(file, ok);
    if (!ok) {
        log::warning("levelgen: no exception list " + file.string());
        return;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string inflected, base;
        fields >> inflected;
        while (fields >> base)
            into[inflected].push_back(base);
    }
}

// Stops at the first index or data file that cannot be read and leaves what was loaded before it
// in place.
bool WordNet::load(const std::filesystem::path& dir) {
    for (PartOfSpeech pos : kPartsOfSpeech) {
        const std::string suffix = kFileSuffix[index(pos)];
        if (!loadIndex(dir / ("index." + suffix), lemmas_[index(pos)])) {
            log::error("levelgen: cannot read " + (dir / ("index." + suffix)).string());
            return false;
        }
        bool ok = false;
        // Kept whole and read in binary, because the offsets in the index count bytes from the
        // start of this file.
        data_[index(pos)] = readAll(dir / ("data." + suffix), ok);
        if (!ok) {
            log::error("levelgen: cannot read " + (dir / ("data." + suffix)).string());
            return false;
        }
        loadExceptions(dir / (suffix + ".exc"), exceptions_[index(pos)]);
    }
    return true;
}

// Replaces an entry already held for the same lemma. A gloss given here is used directly by
// glossOf, without the data text.
void WordNet::addLemma(PartOfSpeech pos, std::string_view lemma, int taggedSenses, std::string_view gloss) {
    Lemma entry;
    entry.taggedSenses = taggedSenses;
    entry.senses = 1;
    entry.gloss = gloss;
    lemmas_[index(pos)][std::string(lemma)] = std::move(entry);
}

void WordNet::addException(PartOfSpeech pos, std::string_view inflected, std::string_view base) {
    exceptions_[index(pos)][std::string(inflected)].emplace_back(base);
}

bool WordNet::hasLemma(PartOfSpeech pos, std::string_view lemma) const {
    const auto& map = lemmas_[index(pos)];
    return map.find(lemma) != map.end();
}

// Returns the first rule's result that is a known lemma, or nothing. For "boxes" the s rule gives
// "boxe", which is no lemma, so the search goes on to the xes rule and finds "box". Adverbs have
// no rules.
std::optional<std::string> WordNet::ruleBase(std::string_view word, PartOfSpeech pos) const {
    std::span<const Rule> rules;
    switch (pos) {
    case PartOfSpeech::Noun:
        rules = kNounRules;
        break;
    case PartOfSpeech::Verb:
        rules = kVerbRules;
        break;
    case PartOfSpeech::Adj:
        rules = kAdjRules;
        break;
    case PartOfSpeech::Adv:
        return std::nullopt;
    }
    std::string_view stem = word;
    std::string_view tail;
    if (pos == PartOfSpeech::Noun) {
        // "spoonsful" -> "spoonful": the rules work on what stands before "ful".
        if (endsWith(word, "ful")) {
            stem = word.substr(0, word.size() - 3);
            tail = "ful";
        } else if (endsWith(word, "ss") || word.size() <= 2) {
            return std::nullopt; // "glass" is no plural
        }
    }
    for (const Rule& rule : rules) {
        if (!endsWith(stem, rule.ending)) continue;
        std::string base(stem.substr(0, stem.size() - std::string_view(rule.ending).size()));
        base += rule.replacement;
        if (base == stem) continue;
        base += tail;
        if (hasLemma(pos, base)) return base;
    }
    return std::nullopt;
}

// Every string returned is a lemma of pos, and the word itself comes first if it is one. The rules
// are tried only when the word has no entry in the exception list, even if none of the bases
// listed there is a lemma.
std::vector<std::string> WordNet::baseForms(std::string_view word, PartOfSpeech pos) const {
    std::vector<std::string> out;
    auto addOnce = [&](const std::string& base) {
        if (hasLemma(pos, base) && std::find(out.begin(), out.end(), base) == out.end()) out.push_back(base);
    };
    addOnce(std::string(word));
    const auto& exceptions = exceptions_[index(pos)];
    if (auto it = exceptions.find(word); it != exceptions.end()) {
        for (const std::string& base : it->second)
            addOnce(base);
    } else if (auto base = ruleBase(word, pos)) {
        addOnce(*base);
    }
    return out;
}

std::string WordNet::definitionPart(std::string_view gloss) {
    // Examples stand in quotes after the definition, so the first quote ends it. A gloss such as:
    // a small animal; "feed the cat" comes out as: a small animal. Without a quote the whole gloss
    // is taken.
    std::string_view def = gloss.substr(0, gloss.find('"'));
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == ';' || s.back() == '\n' || s.back() == '\r'))
            s.remove_suffix(1);
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        return s;
    };
    def = trim(def);
    if (!def.empty()) return std::string(def);
    // A gloss that is nothing but an example: keep its words without the quotes.
    std::string whole;
    for (char c : trim(gloss))
        if (c != '"') whole += c;
    return std::string(trim(whole));
}

std::string WordNet::glossOf(PartOfSpeech pos, const Lemma& lemma) const {
    if (!lemma.gloss.empty()) return definitionPart(lemma.gloss);
    const std::string& data = data_[index(pos)];
    // An offset past the end of the text gives an empty gloss, which define passes over.
    if (lemma.firstOffset >= data.size()) return {};
    const std::size_t end = data.find('\n', lemma.firstOffset);
    std::string_view line(data.data() + lemma.firstOffset,
                          (end == std::string::npos ? data.size() : end) - lemma.firstOffset);
    // The bar separates the synset's own fields from its gloss, and 3 is the length of that
    // separator.
    const std::size_t bar = line.find(" | ");
    if (bar == std::string_view::npos) return {};
    return definitionPart(line.substr(bar + 3));
}

std::optional<Definition> WordNet::define(std::string_view word) const {
    // Among the parts of speech the word can be, the one whose lemma WordNet's
    // sense-tagged texts met most often is the meaning a player most likely has
    // in mind; the word as written wins a tie over a base form.
    std::optional<Definition> best;
    const Lemma* bestLemma = nullptr;
    bool bestExact = false;
    for (PartOfSpeech pos : kPartsOfSpeech)
        for (const std::string& base : baseForms(word, pos)) {
            // The lookup cannot miss, because baseForms returns only lemmas of pos.
            const Lemma& lemma = lemmas_[index(pos)].find(base)->second;
            const bool exact = base == word;
            bool better = !bestLemma;
            // The tagged-sense count decides first, then an exact match, then the number of
            // senses; in a full tie the earlier candidate stays. A base form with 5 tagged senses
            // thus beats the word as written with 2.
            if (bestLemma) {
                if (lemma.taggedSenses != bestLemma->taggedSenses)
                    better = lemma.taggedSenses > bestLemma->taggedSenses;
                else if (exact != bestExact)
                    better = exact;
                else
                    better = lemma.senses > bestLemma->senses;
            }
            if (!better) continue;
            std::string gloss = glossOf(pos, lemma);
            // A candidate without text must not become the best one, or it would shut out a
            // lower-ranked one that has a definition.
            if (gloss.empty()) continue;
            best = Definition{pos, base, std::move(gloss)};
            bestLemma = &lemma;
            bestExact = exact;
        }
    return best;
}

} // namespace wn::levelgen
