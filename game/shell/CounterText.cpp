#include "game/shell/CounterText.h"

#include "engine/ui/Text.h"
#include "game/shell/CounterPill.h"

#include <algorithm>
#include <cmath>

std::string CounterText::grouped(std::int64_t n) {
    // Work on the magnitude as unsigned so the most negative value has one too.
    const bool negative = n < 0;
    std::uint64_t m = negative ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
    const std::string digits = std::to_string(m);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

void CounterText::fitOneLine(wn::Text& text) {
    // The size the screen was designed with stays the upper bound, however
    // often the counter is set up again.
    if (!text.bestFit) {
        text.bestFitMaxSize = std::max(1, int(std::lround(text.fontSize)));
        text.bestFitMinSize = std::max(1, int(std::lround(text.fontSize * smallestShare)));
        text.bestFit = true;
    }
    text.wrap = false;
}

void CounterText::show(wn::Text& text, std::int64_t n) {
    fitOneLine(text);
    text.setText(grouped(n));
    if (CounterPill* pill = text.getComponent<CounterPill>()) pill->fit(text);
}
