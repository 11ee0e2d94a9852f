/*
 * Builds a catalogue by walking the profile's packs and worlds and making one level after another.
 * For each level a letter set is chosen, the words it can form are divided into grid, solved and
 * additional words, and the circle is arranged. Chosen sets go into used_, which later choices
 * skip, so no set serves two levels. The random choices share one generator, so adding or moving a
 * draw changes the levels that follow.
 */
#include "tools/levelgen/CatalogueGenerator.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace wn::levelgen {

namespace {

double tierWeight(int tier) {
    if (tier <= 10) return 4.0;
    if (tier <= 20) return 3.0;
    return 1.5;
}

bool byLengthThenSpelling(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

} // namespace

CatalogueGenerator::CatalogueGenerator(const Lexicon& lexicon, std::set<std::string>& usedLetterSets)
    : lexicon_(lexicon), used_(usedLetterSets) {}

// Built once for each length and tier limit, then reused. Words with the same key give one entry,
// which records how many words the letters can form and the sum of their tiers. Used sets stay in
// the pool, so the caller must filter them out.
const std::vector<CatalogueGenerator::PoolEntry>& CatalogueGenerator::pool(int length, int maxTier) {
    auto [it, fresh] = pools_.try_emplace({length, maxTier});
    if (!fresh) return it->second;
    std::set<std::string> keys;
    for (const LexWord& w : lexicon_.words())
        if (static_cast<int>(w.text.size()) == length && w.tier <= maxTier)
            keys.insert(LetterBag(w.text).key());
    for (const std::string& key : keys) {
        const auto words = lexicon_.formable(LetterBag(key), maxTier);
        int tierSum = 0;
        for (const LexWord* w : words)
            tierSum += w->tier;
        it->second.push_back({key, static_cast<int>(words.size()), tierSum});
    }
    return it->second;
}

std::optional<std::string> CatalogueGenerator::pickLetterSet(int length, int maxTier, int need,
                                                             bool familiarFirst, int choices, Rng& rng) {
    const auto& entries = pool(length, maxTier);
    auto fits = [&](const PoolEntry& e) { return e.candidates >= need && !used_.count(e.key); };
    // This branch draws no random number. It takes the lowest plain tier sum, which favours few
    // words as well as familiar ones, and a tie goes to the earlier key.
    if (familiarFirst) {
        const PoolEntry* best = nullptr;
        for (const PoolEntry& e : entries)
            if (fits(e) && (!best || e.tierSum < best->tierSum)) best = &e;
        if (best) return best->key;
        return std::nullopt;
    }
    if (entries.empty()) return std::nullopt;
    // Random probes find a fitting set quickly while most are free; the scan
    // from a random start still finds the last ones.
    // Of a few fitting sets the one whose words are most familiar wins, which
    // keeps rare letter mixes out of the game without making it predictable.
    const PoolEntry* best = nullptr;
    int found = 0;
    for (int probe = 0; probe < 256 && found < choices; ++probe) {
        const PoolEntry& e = entries[rng.below(entries.size())];
        if (!fits(e)) continue;
        ++found;
        // Compares mean tiers by cross-multiplying, which avoids fractions. A sum of 30 over 5
        // words beats 28 over 4, because 30 * 4 = 120 is less than 28 * 5 = 140.
        if (!best || e.tierSum * best->candidates < best->tierSum * e.candidates) best = &e;
    }
    if (best) return best->key;
    const std::size_t start = rng.below(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PoolEntry& e = entries[(start + i) % entries.size()];
        if (fits(e)) return e.key;
    }
    return std::nullopt;
}

// Draws without replacement and removes each pick from the caller's list, so a second call on the
// same list cannot repeat a word. Returns fewer than count when the list runs out.
std::vector<std::string> CatalogueGenerator::pickWords(std::vector<const LexWord*>& candidates, int count,
                                                       double lengthBias, Rng& rng) const {
    std::vector<std::string> picked;
    while (static_cast<int>(picked.size()) < count && !candidates.empty()) {
        std::vector<double> weights;
        double total = 0;
        for (const LexWord* w : candidates) {
            // With a bias of 1.5, a word two letters above the minimum weighs 2.25 times as much
            // as a shortest one of its tier; 1.0 ignores length. The subtraction is unsigned, so
            // no candidate may be shorter than kMinWordLength.
            weights.push_back(tierWeight(w->tier) *
                              std::pow(lengthBias, static_cast<double>(w->text.size() - kMinWordLength)));
            total += weights.back();
        }
        double r = rng.unit() * total;
        // Stands if rounding leaves r beyond the last weight. Otherwise the loop decides: with
        // weights 4, 3 and 1.5, r = 5 passes the first, becomes 1 and picks the second.
        std::size_t chosen = candidates.size() - 1;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i]) {
                chosen = i;
                break;
            }
            r -= weights[i];
        }
        picked.push_back(candidates[chosen]->text);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    return picked;
}

std::string CatalogueGenerator::arrange(const std::string& letters, const std::vector<std::string>& avoid,
                                        Rng& rng) const {
    // The circle should not hand the player a word by reading round it.
    std::vector<char> order(letters.begin(), letters.end());
    std::string out;
    // The limit ends the search when each order is a word or in avoid; the last shuffle is then
    // used as it is.
    for (int attempt = 0; attempt < 32; ++attempt) {
        rng.shuffle(order);
        out.assign(order.begin(), order.end());
        if (!lexicon_.usable(out) && std::find(avoid.begin(), avoid.end(), out) == avoid.end()) break;
    }
    return out;
}

std::optional<Level> CatalogueGenerator::makeLevel(const CatalogueProfile& profile, int index, Rng& rng) {
    const bool bonus = profile.isBonus(index);
    const int maxTier = index < kEarlyLevels ? kEarlyTargetTier : kTargetTier;
    const int baseLetters = profile.lettersAt(index);
    const int offered = bonus ? std::min(7, baseLetters + 1) : baseLetters;
    const int extraLetters = bonus ? (offered >= 6 ? rng.range(1, 2) : 1) : 0;
    // Rises from 1 to 3 over the catalogue: with 60 levels, index 10 gives 1, index 20 gives 2 and
    // index 40 gives 3.
    const int solvedCount = bonus ? std::clamp(1 + index * 3 / std::max(1, profile.levelCount()), 1, 3) : 0;

    // A little wobble keeps neighbouring levels from feeling identical while
    // the trend still climbs.
    const auto roll = rng.below(4);
    const int wobble = roll == 0 ? -1 : roll == 3 ? 1 : 0;
    int words = static_cast<int>(std::lround(profile.wordsAt(index))) + wobble;
    if (index < profile.threeLetterLevels) words = 3;
    words = std::clamp(words, CatalogueProfile::minWords(offered), CatalogueProfile::maxWords(offered));
    // Solved words count towards the grid limit too.
    words = std::min(words, kMaxGridWords - solvedCount);

    std::optional<std::string> key;
    // Lowers the demand until a set fits. The break keeps words at the count that succeeded;
    // without it the loop would lower it once more.
    for (; words >= 3 && !key; --words) {
        key = pickLetterSet(offered, maxTier, words + solvedCount, index < profile.threeLetterLevels,
                            index < kEarlyLevels ? 8 : 3, rng);
        if (key) break;
    }
    if (!key) {
        log::error(profile.name + ": no unused " + std::to_string(offered) + "-letter set left for level " +
                   std::to_string(index + 1));
        return std::nullopt;
    }
    used_.insert(*key);

    const LetterBag bag(*key);
    auto candidates = lexicon_.formable(bag, maxTier);
    std::vector<const LexWord*> full;
    for (const LexWord* w : candidates)
        if (static_cast<int>(w->text.size()) == offered) full.push_back(w);
    // The pool made this key from a word of this length within the same tier limit, so full has at
    // least one entry for front.
    const std::string keyWord = pickWords(full, 1, 1.0, rng).front();
    candidates.erase(std::find_if(candidates.begin(), candidates.end(),
                                  [&](const LexWord* w) { return w->text == keyWord; }));

    Level level;
    level.bonus = bonus;
    // The key word was taken out above and fills the last place. The chosen set has at least words
    // + solvedCount candidates, so this draw and the solved one can both be filled.
    level.words = pickWords(candidates, words - 1, profile.lengthBias, rng);
    level.words.push_back(keyWord);
    if (bonus) level.solvedWords = pickWords(candidates, solvedCount, 1.0, rng);
    std::sort(level.words.begin(), level.words.end(), byLengthThenSpelling);
    std::sort(level.solvedWords.begin(), level.solvedWords.end(), byLengthThenSpelling);

    // The bonus letters are taken out of the key word, so the key word needs them.
    std::string circle = keyWord;
    std::string joining;
    for (int i = 0; i < extraLetters; ++i) {
        // Drawing positions 2 and 0 from "garden" leaves "aden" in the circle and "rg" to join it.
        const std::size_t at = rng.below(circle.size());
        joining += circle[at];
        circle.erase(at, 1);
    }
    std::vector<std::string> shown = level.words;
    shown.insert(shown.end(), level.solvedWords.begin(), level.solvedWords.end());
    level.letters = arrange(circle, shown, rng);
    level.additionalLetters = arrange(joining, {}, rng);

    for (const LexWord* w : lexicon_.formable(bag, kExtraTierLimit))
        if (std::find(shown.begin(), shown.end(), w->text) == shown.end())
            level.additionalWords.push_back(w->text);
    return level;
}

std::optional<Catalogue> CatalogueGenerator::generate(const CatalogueProfile& profile, std::uint64_t seed) {
    // The salt gives profiles different random sequences from the same seed.
    Rng rng(seed ^ profile.salt);
    Catalogue catalogue;
    catalogue.name = profile.name;
    int index = 0;
    for (std::size_t p = 0; p < profile.packNames.size(); ++p) {
        Pack pack;
        pack.name = profile.packNames[p];
        for (const std::string& title : profile.worldTitles[p]) {
            World world;
            world.title = title;
            // index runs on across worlds and packs, so difficulty follows the place in the whole
            // catalogue.
            for (int l = 0; l < profile.levelsPerWorld; ++l, ++index) {
                auto level = makeLevel(profile, index, rng);
                // One level without a letter set gives up the whole catalogue, while the sets
                // taken so far stay in used_.
                if (!level) return std::nullopt;
                world.levels.push_back(std::move(*level));
            }
            pack.worlds.push_back(std::move(world));
        }
        catalogue.packs.push_back(std::move(pack));
    }
    return catalogue;
}

} // namespace wn::levelgen
