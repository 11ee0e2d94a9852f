#pragma once
// One typeface at one pixel size. Measuring reads glyph metrics only; drawing
// needs the glyph pictures, which are rasterised on first use into the shared
// GlyphAtlas and never again for this font and size.
#include "engine/math/Math.h"
#include "engine/render/GlyphAtlas.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace wn {

struct TextMetrics {
    float width = 0;      // widest line, pixels
    float height = 0;     // lines * lineHeight
    float lineHeight = 0; // distance between baselines
    float ascent = 0;     // top of the line to the baseline
    int lines = 0;
};

class Font {
  public:
    struct Glyph {
        int page = -1; // -1: nothing to draw (space) or no room in the atlas
        Rect src;      // atlas texels
        Vec2 offset;   // top-left of the picture from the pen at the top of the line
    };

    // fileBytes stays alive with the font (SDL_ttf reads from it lazily, and outlined
    // variants open from it too).
    Font(std::shared_ptr<const std::vector<uint8_t>> fileBytes, std::string name, int pixelSize,
         GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return ttf_ != nullptr; }
    const std::string& name() const { return name_; }
    int pixelSize() const { return pixelSize_; }
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }

    // The code point actually drawn for cp: itself, or the replacement glyph
    // (U+FFFD, else '?') when the typeface lacks it.
    char32_t resolve(char32_t cp);
    // Pen advance for cp after prev (0 at the start of a line), kerning included.
    float advance(char32_t prev, char32_t cp) { return glyphAdvance(cp) + kerning(prev, cp); }
    float glyphAdvance(char32_t cp);
    // Shift of cp towards prev (usually negative, as in "To").
    float kerning(char32_t prev, char32_t cp);
    // '\n' starts a new line.
    TextMetrics measure(std::string_view text);
    float lineWidth(std::string_view line);

    // The picture of cp (already resolved), with an outline of outlinePx when > 0.
    const Glyph& glyph(char32_t cp, int outlinePx = 0);
    GlyphAtlas& atlas() { return atlas_; }
    // Glyph pictures made so far: every one is a cache miss.
    int rasterisedCount() const { return rasterised_; }

  private:
    TTF_Font* outlineFont(int px);
    Glyph rasterise(TTF_Font* f, char32_t cp, int outlinePx);

    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::string name_;
    int pixelSize_;
    GlyphAtlas& atlas_;
    TTF_Font* ttf_ = nullptr;
    std::map<int, TTF_Font*> outlined_;
    float lineHeight_ = 0, ascent_ = 0;
    std::unordered_map<char32_t, char32_t> resolved_;
    std::unordered_map<char32_t, float> advances_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int rasterised_ = 0;
};

} // namespace wn
