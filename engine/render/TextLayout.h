#pragma once
// Where each line of a text goes: alignment of single lines, word wrapping into a
// box, and the "best fit" size at which a text fits its box.
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace wn {

class Font;
class FontCache;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextAlign {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
};

struct TextLine {
    std::string text;
    Vec2 position; // top-left of the line, pixels y-down
    float width = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0;  // widest line
    float height = 0; // lines * line height
    bool fits = true; // every line within the box width and the block within its height
};

class TextLayout {
  public:
    // Lines of text inside box (pixels, y-down). With wrap, lines break at spaces and
    // a word wider than the box breaks between letters; '\n' always breaks.
    static TextBlock layout(Font& font, std::string_view text, Rect box, TextAlign align, bool wrap = true);
    // Lines of text around anchor: h aligns each line on anchor.x, v places the block's
    // top, middle or bottom on anchor.y.
    static TextBlock place(Font& font, std::string_view text, Vec2 anchor, TextAlign align);
    // The largest pixel size in [minSize, maxSize] at which text fits box; minSize when
    // none does (the text then overflows, as the smallest readable size should).
    static int bestFitSize(FontCache& fonts, const std::string& fontName, std::string_view text, Rect box,
                           int minSize, int maxSize, bool wrap = true);

  private:
    static std::vector<std::string> wrapLines(Font& font, std::string_view text, float maxWidth, bool wrap);
};

} // namespace wn
