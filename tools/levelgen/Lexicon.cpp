/*
 * Collects tiered words and excluded words, then builds an index that finds what a set of letters
 * can spell. Loading only fills tiers_ and excluded_; build filters them into words_ and indexes
 * the result, so formable, usable and words reflect the last build. Words with the same sorted
 * letters share one key, so a search tries letter combinations instead of testing every word.
 */
#include "tools/levelgen/Lexicon.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <fstream>

namespace wn::levelgen {

namespace {
bool plainWord(std::string_view w) {
    if (w.size() < static_cast<std::size_t>(kMinWordLength)) return false;
    return std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}
} // namespace

// A tier of 0 marks a list of excluded words. The file is opened in binary, so the carriage return
// of a CRLF line is removed by hand.
bool Lexicon::readList(const std::filesystem::path& file, int tier) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (tier > 0)
            addWord(line, tier);
        else
            addExcluded(line);
    }
    return true;
}

bool Lexicon::loadScowl(const std::filesystem::path& dir) {
    for (int tier : kTiers) {
        const auto file = dir / ("english-words." + std::to_string(tier));
        if (!readList(file, tier)) {
            log::error("levelgen: cannot read " + file.string());
            return false;
        }
    }
    std::error_code ec;
    std::vector<std::filesystem::path> lists;
    // If the directory cannot be opened, the loop body never runs and ec holds the reason, which
    // is checked afterwards.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("abbreviations") != std::string::npos ||
            name.find("proper-names") != std::string::npos || name.find("contractions") != std::string::npos)
            lists.push_back(entry.path());
    }
    if (ec) {
        log::error("levelgen: cannot list " + dir.string() + ": " + ec.message());
        return false;
    }
    for (const auto& file : lists)
        if (!readList(file, 0)) log::warning("levelgen: cannot read " + file.string());
    return true;
}

void Lexicon::addWord(std::string_view word, int tier) {
    auto it = tiers_.find(word);
    if (it == tiers_.end())
        tiers_.emplace(std::string(word), tier);
    else
        it->second = std::min(it->second, tier);
}

void Lexicon::addExcluded(std::string_view word) {
    excluded_.emplace(word);
}

void Lexicon::build(const BlockList& blocked) {
    words_.clear();
    byKey_.clear();
    usable_.clear();
    for (const auto& [word, tier] : tiers_) {
        if (tier > kExtraTierLimit || !plainWord(word)) continue;
        if (excluded_.count(word) || blocked.contains(word)) continue;
        words_.push_back({word, tier});
    }
    // Sorting must come before indexing, because byKey_ stores positions in words_. It also keeps
    // the hash map's unspecified order out of the result.
    std::sort(words_.begin(), words_.end(),
              [](const LexWord& a, const LexWord& b) { return a.text < b.text; });
    for (std::size_t i = 0; i < words_.size(); ++i) {
        byKey_[LetterBag(words_[i].text).key()].push_back(i);
        usable_.insert(words_[i].text);
    }
}

// Reads the collected lists, not the index, so an excluded or blocked word can still have a tier
// here.
int Lexicon::tier(std::string_view word) const {
    auto it = tiers_.find(word);
    return it == tiers_.end() || it->second > kExtraTierLimit ? 0 : it->second;
}

bool Lexicon::usable(std::string_view word) const {
    return usable_.find(word) != usable_.end();
}

// Decides for each letter in turn how many copies to take, so every combination is tried once and
// key stays in alphabetical order, as LetterBag::key writes it. For the letters a, a, b that makes
// 3 * 2 = 6 keys: the empty one, b, a, ab, aa and aab.
void Lexicon::collect(const std::array<int, 26>& counts, int letter, std::string& key, int maxTier,
                      std::vector<const LexWord*>& out) const {
    if (letter == 26) {
        if (key.size() < static_cast<std::size_t>(kMinWordLength)) return;
        auto it = byKey_.find(key);
        if (it == byKey_.end()) return;
        for (std::size_t i : it->second)
            if (words_[i].tier <= maxTier) out.push_back(&words_[i]);
        return;
    }
    const std::size_t before = key.size();
    for (int n = 0; n <= counts[letter]; ++n) {
        collect(counts, letter + 1, key, maxTier, out);
        key.push_back(static_cast<char>('a' + letter));
    }
    // The loop leaves key one copy longer than the last one tried, so it is cut back for the
    // caller.
    key.resize(before);
}

// The pointers lead into words_ and stay good only until the next build.
std::vector<const LexWord*> Lexicon::formable(const LetterBag& bag, int maxTier) const {
    std::vector<const LexWord*> out;
    std::string key;
    collect(bag.counts(), 0, key, maxTier, out);
    std::sort(out.begin(), out.end(), [](const LexWord* a, const LexWord* b) { return a->text < b->text; });
    return out;
}

} // namespace wn::levelgen
