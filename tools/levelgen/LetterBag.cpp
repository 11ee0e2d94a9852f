/*
 * Keeps one count per letter plus the total, so spelling tests compare numbers instead of
 * searching text.
 */
#include "tools/levelgen/LetterBag.h"

namespace wn::levelgen {

LetterBag::LetterBag(std::string_view text) {
    for (char c : text) {
        if (c < 'a' || c > 'z') {
            valid_ = false;
            continue;
        }
        add(c);
    }
}

// The letter must be a..z, since it becomes an array index unchecked; the constructor filters
// before it calls this.
void LetterBag::add(char letter) {
    ++counts_[letter - 'a'];
    ++size_;
}

bool LetterBag::remove(char letter) {
    if (letter < 'a' || letter > 'z' || counts_[letter - 'a'] == 0) return false;
    --counts_[letter - 'a'];
    --size_;
    return true;
}

bool LetterBag::canForm(std::string_view word) const {
    if (static_cast<int>(word.size()) > size_) return false;
    // Works on a copy, so that repeats use letters up: "noon" needs two n and two o.
    std::array<int, 26> left = counts_;
    for (char c : word) {
        if (c < 'a' || c > 'z') return false;
        if (--left[c - 'a'] < 0) return false;
    }
    return true;
}

bool LetterBag::contains(const LetterBag& other) const {
    for (int i = 0; i < 26; ++i)
        if (other.counts_[i] > counts_[i]) return false;
    return true;
}

std::string LetterBag::key() const {
    std::string out;
    out.reserve(size_);
    for (int i = 0; i < 26; ++i)
        out.append(counts_[i], static_cast<char>('a' + i));
    return out;
}

} // namespace wn::levelgen
