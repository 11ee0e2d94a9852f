/*
 * Holds the known words with their tiers, the excluded words and the block list, and finds which
 * words a set of letters can form. The load functions fill the three tables through the add
 * functions, each of which marks the signature index as stale. formableExtras rebuilds that index
 * when needed and then looks up every combination of the offered letters in it. Loading all lists
 * before the first query therefore costs a single rebuild.
 */
#include "tools/contentcheck/WordLists.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace wn::contentcheck {
namespace {

// Unlike a bare all_of, this rejects an empty string, which keeps blank lines out of the tables.
bool lowerAlpha(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = std::move(buffer).str();
    return !in.bad();
}

// Calls f with every line of text, without its line end.
template <typename F> void eachLine(std::string_view text, F&& f) {
    // A last line without a line end is still passed on, and a final newline adds no extra empty
    // line. "a\r\n\nb" gives "a", "" and "b". The views point into text, so f must copy what it
    // keeps.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

ExcludedKind kindOfList(const std::string& name) {
    if (name.find("abbreviations") != std::string::npos) return ExcludedKind::Abbreviation;
    if (name.find("proper-names") != std::string::npos) return ExcludedKind::ProperName;
    if (name.find("contractions") != std::string::npos) return ExcludedKind::Contraction;
    return ExcludedKind::None;
}

// Enumerating sub-multisets is cheap for any real level (8 letters give at most
// 256); past this many combinations the level is far too big for the grid anyway.
constexpr long kMaxCombinations = 4096;

} // namespace

bool WordLists::loadScowl(const std::filesystem::path& dir, std::string& error) {
    std::string text;
    int listsRead = 0;
    for (int tier : kScowlTiers) {
        // A tier without a file is skipped; loading fails only when no tier list at all could be
        // read.
        if (!readFile(dir / ("english-words." + std::to_string(tier)), text)) continue;
        ++listsRead;
        // SCOWL words carry possessives, accents and capitals; only plain
        // lower-case words can ever match a level's word.
        eachLine(text, [&](std::string_view line) {
            if (lowerAlpha(line)) addWord(line, tier);
        });
    }
    if (listsRead == 0) {
        error = "no english-words.N lists in " + dir.string();
        return false;
    }
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the loop body does not run, so the error is
    // tested after it.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        ExcludedKind kind = kindOfList(entry.path().filename().string());
        if (kind == ExcludedKind::None || !readFile(entry.path(), text)) continue;
        eachLine(text, [&](std::string_view line) {
            if (lowerAlpha(line)) addExcluded(line, kind);
        });
    }
    if (ec) {
        error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool WordLists::loadBlocklist(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!readFile(file, text)) {
        error = "cannot read block list " + file.string();
        return false;
    }
    eachLine(text, [&](std::string_view line) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // Blank lines and lines whose first visible character is # add nothing.
        if (line.empty() || line.front() == '#') return;
        addBlocked(line);
    });
    return true;
}

void WordLists::addWord(std::string_view word, int tier) {
    auto [it, inserted] = tiers_.try_emplace(std::string(word), static_cast<std::uint8_t>(tier));
    // A word found in several lists keeps its lowest tier: 35 followed by 10 ends as 10, whatever
    // the order of loading.
    if (!inserted && tier < it->second) it->second = static_cast<std::uint8_t>(tier);
    indexDirty_ = true;
}

void WordLists::addExcluded(std::string_view word, ExcludedKind kind) {
    // The first kind recorded for a word stays; a later list does not replace it.
    excluded_.try_emplace(std::string(word), kind);
    indexDirty_ = true;
}

void WordLists::addBlocked(std::string_view word) {
    blocked_.emplace(word);
    indexDirty_ = true;
}

int WordLists::tier(std::string_view word) const {
    auto it = tiers_.find(word);
    return it == tiers_.end() ? 0 : it->second;
}

ExcludedKind WordLists::excluded(std::string_view word) const {
    auto it = excluded_.find(word);
    return it == excluded_.end() ? ExcludedKind::None : it->second;
}

bool WordLists::blocked(std::string_view word) const {
    return blocked_.find(word) != blocked_.end();
}

// Groups words by their sorted letters, so "ate", "eat" and "tea" all stand under "aet". Excluded,
// blocked, short and too rare words are left out here, which spares each query those tests. It
// writes members from a const method, so threads sharing one object must not both trigger it.
void WordLists::buildIndex() const {
    bySignature_.clear();
    for (const auto& [word, tier] : tiers_) {
        if (word.size() < 3 || tier > kExtraTierLimit) continue;
        if (excluded(word) != ExcludedKind::None || blocked(word)) continue;
        std::string key = word;
        std::sort(key.begin(), key.end());
        bySignature_[key].push_back(word);
    }
    indexDirty_ = false;
}

// Walks the letters from a to z and tries each possible number of copies, so every sub-multiset
// comes up once. The key grows in alphabetical order and thus matches the sorted keys of
// buildIndex without being sorted.
void WordLists::collect(const LetterCounts& left, int letter, std::string& key,
                        std::vector<std::string>& out) const {
    if (letter == 26) {
        if (key.size() < 3) return;
        auto it = bySignature_.find(key);
        if (it != bySignature_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        return;
    }
    std::size_t base = key.size();
    for (int n = 0; n <= left[letter]; ++n) {
        // Adds one copy per round: with two e's on offer the key gets none, then "e", then "ee".
        if (n > 0) key.push_back(static_cast<char>('a' + letter));
        collect(left, letter + 1, key, out);
    }
    // The caller goes on with the same string, so the copies added here have to come off again.
    key.resize(base);
}

std::vector<std::string> WordLists::formableExtras(const LetterCounts& offered) const {
    long combinations = 1;
    for (int n : offered) {
        // Each letter can be used 0 to n times, hence n + 1 choices. Twelve different letters give
        // exactly 4096 and pass; a thirteenth gives 8192 and returns an empty list, which looks
        // the same as finding no word. Stopping inside the loop also keeps the product from
        // overflowing.
        combinations *= n + 1;
        if (combinations > kMaxCombinations) return {};
    }
    if (indexDirty_) buildIndex();
    std::vector<std::string> out;
    std::string key;
    collect(offered, 0, key, out);
    // collect delivers words in signature order; sorting makes the result alphabetical.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace wn::contentcheck
