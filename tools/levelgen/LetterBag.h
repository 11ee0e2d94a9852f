#pragma once
// A multiset of the letters a..z: what a level offers and what a word needs.
#include <array>
#include <string>
#include <string_view>

namespace wn::levelgen {

class LetterBag {
  public:
    LetterBag() = default;
    // Counts the letters of text; false from valid() when text holds anything but a..z.
    explicit LetterBag(std::string_view text);

    bool valid() const { return valid_; }
    int size() const { return size_; }
    int count(char letter) const { return counts_[letter - 'a']; }
    const std::array<int, 26>& counts() const { return counts_; }

    void add(char letter);
    // Removes one letter; false (and no change) when the bag has none of it.
    bool remove(char letter);

    // True when every letter of word, counted with repeats, is in this bag.
    bool canForm(std::string_view word) const;
    // True when other's letters are all in this bag, counted with repeats.
    bool contains(const LetterBag& other) const;

    // The letters in alphabetical order; equal bags give equal keys.
    std::string key() const;

    bool operator==(const LetterBag& other) const = default;

  private:
    std::array<int, 26> counts_{};
    int size_ = 0;
    bool valid_ = true;
};

} // namespace wn::levelgen
