#pragma once
// The word definitions the game shows for found words: one line per word,
// "word<TAB>pos<TAB>gloss", sorted by word, for every word WordNet knows.
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/WordNet.h"

#include <set>
#include <string>
#include <vector>

namespace wn::levelgen {

// Glosses longer than this are cut at a word boundary and end in "...".
inline constexpr std::size_t kMaxGlossLength = 120;

class DefinitionTable {
  public:
    // Every target, extra and solved word of the catalogues.
    static std::set<std::string> wordsOf(const std::vector<Catalogue>& catalogues);
    // The table's text; words WordNet does not know are left out.
    static std::string build(const std::set<std::string>& words, const WordNet& wordnet);
    // Cuts text to at most kMaxGlossLength characters at a space.
    static std::string shorten(const std::string& text);
};

} // namespace wn::levelgen
