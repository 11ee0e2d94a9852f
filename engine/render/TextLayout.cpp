/*
 * Turns a string into lines with positions, using the font only to measure. Both layout and place
 * find the block's height first, because alignedY needs it to set the top edge, then stack the
 * lines downward and align each by its own width. layout gets its lines from wrapLines, while
 * place splits at newlines and aligns around a point. bestFitSize calls layout at different font
 * sizes and reads only the fits flag. No state is kept between calls.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"
#include "engine/render/FontCache.h"
#include "engine/render/Utf8.h"

#include <algorithm>

namespace wn {

namespace {

// Empty pieces are kept: "a,,b" split at ',' gives "a", "" and "b", and an empty string gives one
// empty piece. The views point into s, so its characters must outlive the result.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// A room of 0 turns left into an anchor: at 100 with width 40, Left gives 100, Center 80 and Right
// 60. Text wider than its room gets a negative offset when centred or right-aligned.
float alignedX(HAlign h, float left, float room, float width) {
    switch (h) {
    case HAlign::Left:
        return left;
    case HAlign::Center:
        return left + (room - width) * 0.5f;
    case HAlign::Right:
        return left + room - width;
    }
    return left;
}

float alignedY(VAlign v, float top, float room, float height) {
    switch (v) {
    case VAlign::Top:
        return top;
    case VAlign::Middle:
        return top + (room - height) * 0.5f;
    case VAlign::Bottom:
        return top + room - height;
    }
    return top;
}

} // namespace

std::vector<std::string> TextLayout::wrapLines(Font& font, std::string_view text, float maxWidth, bool wrap) {
    std::vector<std::string> lines;
    for (std::string_view para : split(text, '\n')) {
        if (!wrap) {
            lines.emplace_back(para);
            continue;
        }
        std::string line;
        auto flushLine = [&] {
            lines.push_back(line);
            line.clear();
        };
        for (std::string_view word : split(para, ' ')) {
            if (word.empty()) { // runs of spaces keep their width inside a line
                // "a  b" splits into "a", "" and "b": the empty piece adds one space and joining
                // "b" adds the second. Spaces at the start of a line are dropped.
                if (!line.empty()) line += ' ';
                continue;
            }
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (font.lineWidth(candidate) <= maxWidth) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) flushLine();
            if (font.lineWidth(word) <= maxWidth) {
                line = std::string(word);
                continue;
            }
            // A word wider than the box: as many letters per line as fit, at least one.
            for (size_t i = 0; i < word.size();) {
                // before marks where this letter starts, so after a flush it is read again for the
                // new line. That line is empty, so the width test is skipped and the letter is
                // accepted even if it is too wide; without this the loop would never end.
                size_t before = i;
                char32_t cp = Utf8::next(word, i);
                std::string next = line;
                Utf8::append(next, cp);
                if (!line.empty() && font.lineWidth(next) > maxWidth) {
                    flushLine();
                    i = before;
                    continue;
                }
                // The tail of a broken word stays in line, so the next word can still join it.
                line = std::move(next);
            }
        }
        // Flushing even an empty line keeps blank paragraphs: "a\n\nb" becomes three lines.
        flushLine();
    }
    return lines;
}

TextBlock TextLayout::layout(Font& font, std::string_view text, Rect box, TextAlign align, bool wrap) {
    TextBlock block;
    // No lines, zero size and fits still true, so empty text fits a box of any size.
    if (text.empty()) return block;
    std::vector<std::string> lines = wrapLines(font, text, box.w, wrap);
    float lh = font.lineHeight();
    block.height = lh * float(lines.size());
    float top = alignedY(align.v, box.y, box.h, block.height);
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine l;
        l.width = font.lineWidth(lines[i]);
        l.position = {alignedX(align.h, box.x, box.w, l.width), top + lh * float(i)};
        // Moving the string out must come after it has been measured above.
        l.text = std::move(lines[i]);
        block.width = std::max(block.width, l.width);
        block.lines.push_back(std::move(l));
    }
    // The small slack keeps float rounding in the sums from rejecting text that exactly fills the
    // box.
    block.fits = block.width <= box.w + 0.01f && block.height <= box.h + 0.01f;
    return block;
}

TextBlock TextLayout::place(Font& font, std::string_view text, Vec2 anchor, TextAlign align) {
    TextBlock block;
    if (text.empty()) return block;
    auto lines = split(text, '\n');
    float lh = font.lineHeight();
    block.height = lh * float(lines.size());
    float top = alignedY(align.v, anchor.y, 0, block.height);
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine l;
        l.width = font.lineWidth(lines[i]);
        l.position = {alignedX(align.h, anchor.x, 0, l.width), top + lh * float(i)};
        l.text = std::string(lines[i]);
        block.width = std::max(block.width, l.width);
        block.lines.push_back(std::move(l));
    }
    return block;
}

int TextLayout::bestFitSize(FontCache& fonts, const std::string& fontName, std::string_view text, Rect box,
                            int minSize, int maxSize, bool wrap) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    // Larger sizes never fit where smaller ones do not, so halve the range each step.
    int lo = minSize, hi = maxSize, best = minSize;
    // With sizes 10 to 20 and 16 the largest that fits, the tries are 15 (fits), 18 (too big), 16
    // (fits) and 17 (too big), and best ends at 16.
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        Font* f = fonts.get(fontName, mid);
        // A size without a font ends the search with minSize, even if a larger size has already
        // fitted.
        if (!f) return minSize;
        // Alignment moves lines but does not change their sizes, so the default one is enough
        // here.
        if (layout(*f, text, box, {}, wrap).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace wn
