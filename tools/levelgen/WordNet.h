#pragma once
// Just enough of WordNet to explain a word: its index of lemmas, the
// exception lists of irregular forms, morphy's suffix rules for finding a
// base form ("cats" -> "cat", "ate" -> "eat") and the first sense's gloss.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wn::levelgen {

enum class PartOfSpeech { Noun, Verb, Adj, Adv };
inline constexpr std::array<PartOfSpeech, 4> kPartsOfSpeech{PartOfSpeech::Noun, PartOfSpeech::Verb,
                                                            PartOfSpeech::Adj, PartOfSpeech::Adv};

// "noun", "verb", "adj" or "adv".
std::string_view partOfSpeechName(PartOfSpeech pos);

struct Definition {
    PartOfSpeech pos = PartOfSpeech::Noun;
    std::string lemma;
    std::string gloss; // the first sense's definition, examples left out
};

class WordNet {
  public:
    // Reads index.*, *.exc and data.* from dir. False when an index or data file is missing.
    bool load(const std::filesystem::path& dir);

    // For tests: a lemma whose first sense has gloss (the text after '|' in a data line).
    void addLemma(PartOfSpeech pos, std::string_view lemma, int taggedSenses, std::string_view gloss);
    void addException(PartOfSpeech pos, std::string_view inflected, std::string_view base);

    bool hasLemma(PartOfSpeech pos, std::string_view lemma) const;
    // morphy: the word itself when it is a lemma, then the bases its exception
    // entry names, else the first suffix rule whose result is a lemma.
    std::vector<std::string> baseForms(std::string_view word, PartOfSpeech pos) const;
    // The most used sense among the word's base forms, or nothing when WordNet
    // does not know the word.
    std::optional<Definition> define(std::string_view word) const;

    // The definition part of a raw gloss: up to the first quoted example,
    // trimmed of trailing separators.
    static std::string definitionPart(std::string_view gloss);

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Lemma {
        int taggedSenses = 0;
        int senses = 0;
        std::uint64_t firstOffset = 0;
        std::string gloss; // set directly by tests; otherwise read from data at firstOffset
    };
    using LemmaMap = std::unordered_map<std::string, Lemma, Hash, std::equal_to<>>;
    using ExceptionMap = std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>>;

    bool loadIndex(const std::filesystem::path& file, LemmaMap& into);
    static void loadExceptions(const std::filesystem::path& file, ExceptionMap& into);
    std::string glossOf(PartOfSpeech pos, const Lemma& lemma) const;
    std::optional<std::string> ruleBase(std::string_view word, PartOfSpeech pos) const;

    std::array<LemmaMap, 4> lemmas_;
    std::array<ExceptionMap, 4> exceptions_;
    std::array<std::string, 4> data_; // whole data files; synset offsets are byte offsets
};

} // namespace wn::levelgen
