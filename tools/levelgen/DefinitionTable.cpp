/*
 * Gathers the distinct words of some catalogues and turns them into a tab-separated table. The set
 * that wordsOf returns and build takes removes duplicates and fixes the order of the lines, and
 * shorten limits each gloss.
 */
#include "tools/levelgen/DefinitionTable.h"

namespace wn::levelgen {

std::set<std::string> DefinitionTable::wordsOf(const std::vector<Catalogue>& catalogues) {
    std::set<std::string> words;
    for (const Catalogue& c : catalogues)
        for (const Pack& p : c.packs)
            for (const World& w : p.worlds)
                for (const Level& l : w.levels) {
                    words.insert(l.words.begin(), l.words.end());
                    words.insert(l.additionalWords.begin(), l.additionalWords.end());
                    words.insert(l.solvedWords.begin(), l.solvedWords.end());
                }
    words.erase(std::string());
    return words;
}

std::string DefinitionTable::shorten(const std::string& text) {
    if (text.size() <= kMaxGlossLength) return text;
    static constexpr std::string_view ellipsis = "...";
    // The search starts at 120 - 3 = 117, so at most 117 characters are kept and the dots bring
    // the result to 120 at most. With no space up to there, or only one at the very start, the
    // text is cut at 117 in mid-word.
    std::size_t cut = text.rfind(' ', kMaxGlossLength - ellipsis.size());
    if (cut == std::string::npos || cut == 0) cut = kMaxGlossLength - ellipsis.size();
    std::string out = text.substr(0, cut);
    // A cut after "cat," or "(e.g." reads badly; drop the dangling mark.
    while (!out.empty() && (out.back() == ' ' || out.back() == ',' || out.back() == ';' ||
                            out.back() == ':' || out.back() == '(' || out.back() == '-'))
        out.pop_back();
    return out + std::string(ellipsis);
}

std::string DefinitionTable::build(const std::set<std::string>& words, const WordNet& wordnet) {
    std::string out;
    for (const std::string& word : words) {
        auto def = wordnet.define(word);
        if (!def) continue;
        std::string gloss;
        // A tab or line break inside a gloss would add a column or a row to the table, so each
        // becomes a space.
        for (char c : def->gloss)
            gloss += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
        out += word;
        out += '\t';
        out += partOfSpeechName(def->pos);
        out += '\t';
        out += shorten(gloss);
        out += '\n';
    }
    return out;
}

} // namespace wn::levelgen
