#pragma once
// How every counter on every screen shows a number (coins, keys, hints, picks,
// stars): digits grouped in threes ("1,234,567") on a single line, the text
// shrinking below its design size when the pill is too narrow for it. A counter
// never wraps, so a long balance never breaks into two short ones.
#include <cstdint>
#include <string>

namespace wn {
class Text;
}

class CounterText {
  public:
    // The smallest share of its design size a counter shrinks to.
    static constexpr float smallestShare = 0.4f;

    // "1234567" -> "1,234,567"; a negative number keeps its sign in front.
    static std::string grouped(std::int64_t n);
    // Sets up `text` to fit one line in its rectangle and shows `n` grouped.
    static void show(wn::Text& text, std::int64_t n);
    // The fitting alone, for a counter whose text is composed elsewhere.
    static void fitOneLine(wn::Text& text);
};
