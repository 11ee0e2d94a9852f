/*
 * Measures text and rasterises glyphs from a font file held in memory, placing the trimmed
 * pictures in the atlas it was given. Substitutes, advances, outlined fonts and glyphs are each
 * worked out on first use and kept in maps, failures included, so a bad glyph costs one attempt.
 * Without an open font, measuring gives zero advances and glyph returns an empty Glyph.
 */
#include "engine/render/Font.h"

#include "engine/platform/Log.h"
#include "engine/render/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>

namespace wn {

namespace {

// SDL reads the bytes in place without copying them, so they must outlive the font; bytes_ holds
// them for that long. The 1 hands rw to SDL_ttf, which closes it.
TTF_Font* openFrom(const std::vector<uint8_t>& bytes, int size) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

} // namespace

Font::Font(std::shared_ptr<const std::vector<uint8_t>> fileBytes, std::string name, int pixelSize,
           GlyphAtlas& atlas)
    : bytes_(std::move(fileBytes)), name_(std::move(name)), pixelSize_(pixelSize), atlas_(atlas) {
    if (!bytes_ || bytes_->empty() || pixelSize_ <= 0) return;
    ttf_ = openFrom(*bytes_, pixelSize_);
    if (!ttf_) {
        log::error("Font: cannot open " + name_ + " at " + std::to_string(pixelSize_) +
                   "px: " + TTF_GetError());
        return;
    }
    TTF_SetFontKerning(ttf_, 1);
    lineHeight_ = float(TTF_FontLineSkip(ttf_));
    ascent_ = float(TTF_FontAscent(ttf_));
}

Font::~Font() {
    // Null entries are outline sizes that failed to open.
    for (auto& [px, f] : outlined_)
        if (f) TTF_CloseFont(f);
    if (ttf_) TTF_CloseFont(ttf_);
}

char32_t Font::resolve(char32_t cp) {
    if (!ttf_) return cp;
    // A tab is measured as one space.
    if (cp == '\t') return ' ';
    if (auto it = resolved_.find(cp); it != resolved_.end()) return it->second;
    char32_t r = cp;
    if (!TTF_GlyphIsProvided32(ttf_, Uint32(cp))) {
        // A missing character becomes the replacement character, or '?' when the font lacks that
        // too.
        r = TTF_GlyphIsProvided32(ttf_, Utf8::kReplacement) ? Utf8::kReplacement : U'?';
    }
    resolved_[cp] = r;
    return r;
}

float Font::glyphAdvance(char32_t cp) {
    if (!ttf_) return 0;
    // Resolving first lets all missing characters share the substitute's cached advance.
    cp = resolve(cp);
    if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
    int a = 0;
    if (TTF_GlyphMetrics32(ttf_, Uint32(cp), nullptr, nullptr, nullptr, nullptr, &a) != 0) a = 0;
    return advances_[cp] = float(a);
}

float Font::kerning(char32_t prev, char32_t cp) {
    // A prev of 0 marks the start of a line, where there is no pair to kern.
    if (!ttf_ || !prev) return 0;
    return float(TTF_GetFontKerningSizeGlyphs32(ttf_, Uint32(resolve(prev)), Uint32(resolve(cp))));
}

float Font::lineWidth(std::string_view line) {
    float w = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < line.size();) {
        char32_t cp = Utf8::next(line, i);
        if (cp == '\n') break;
        w += advance(prev, cp);
        prev = cp;
    }
    return w;
}

TextMetrics Font::measure(std::string_view text) {
    TextMetrics m;
    m.lineHeight = lineHeight_;
    m.ascent = ascent_;
    size_t start = 0;
    // Each newline starts another line, even at the end: "a\n" counts two lines, and empty text
    // counts one.
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        m.width = std::max(m.width, lineWidth(line));
        m.lines++;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    m.height = m.lines * lineHeight_;
    return m;
}

// The outline is a setting of the whole TTF_Font, so each width gets its own; setting it on ttf_
// would alter the plain glyphs and metrics. A failed open is stored as null and so logged once per
// width.
TTF_Font* Font::outlineFont(int px) {
    if (auto it = outlined_.find(px); it != outlined_.end()) return it->second;
    TTF_Font* f = openFrom(*bytes_, pixelSize_);
    if (f) {
        TTF_SetFontKerning(f, 1);
        TTF_SetFontOutline(f, px);
    } else {
        log::error("Font: cannot open the outlined " + name_ + ": " + TTF_GetError());
    }
    outlined_[px] = f;
    return f;
}

const Font::Glyph& Font::glyph(char32_t cp, int outlinePx) {
    outlinePx = std::max(0, outlinePx);
    // Character in the low 32 bits, outline in the high 32: 'A' (0x41) with outline 2 is
    // 0x200000041.
    uint64_t key = uint64_t(cp) | (uint64_t(outlinePx) << 32);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (ttf_) {
        if (outlinePx == 0) {
            g = rasterise(ttf_, cp, 0);
        } else if (TTF_Font* f = outlineFont(outlinePx)) {
            g = rasterise(f, cp, outlinePx);
            // The outline grows the picture on every side; centre it on the plain glyph.
            const Glyph& plain = glyph(cp, 0);
            // Either picture may be missing, and then there is nothing to centre on. A plain glyph
            // 10 wide and an outlined one 14 wide move the offset left by (14 - 10) * 0.5 = 2.
            if (g.page >= 0 && plain.page >= 0) {
                g.offset =
                    plain.offset - Vec2{(g.src.w - plain.src.w) * 0.5f, (g.src.h - plain.src.h) * 0.5f};
            }
        }
    }
    return glyphs_[key] = g;
}

Font::Glyph Font::rasterise(TTF_Font* f, char32_t cp, int outlinePx) {
    Glyph g;
    // Spaces and control characters have no ink; they keep the default Glyph and are not counted
    // as rasterised.
    if (cp == ' ' || cp == '\n' || cp < 0x20) return g;
    rasterised_++;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!s) {
        log::warning("Font: cannot rasterise U+" + std::to_string(uint32_t(cp)) + " of " + name_ + ": " +
                     TTF_GetError());
        return g;
    }
    // RGBA32 puts the bytes in R, G, B, A order on any machine, so the scan below finds alpha at
    // byte 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return g;
    // Trim the empty rows and columns SDL_ttf leaves around the ink.
    int l = rgba->w, r = -1, t = rgba->h, b = -1;
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (px[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3]) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    // The bounds start inverted, so a picture without ink fails this test and takes no atlas slot.
    if (r >= l && b >= t) {
        // The bounds are inclusive, hence the + 1; the pitch stays the full surface's because the
        // pointer is into its rows.
        GlyphAtlas::Slot slot = atlas_.insert(px + size_t(t) * size_t(rgba->pitch) + size_t(l) * 4, r - l + 1,
                                              b - t + 1, rgba->pitch);
        if (slot.page >= 0) {
            g.page = slot.page;
            g.src = slot.rect;
            // SDL_ttf starts the pen at -minx when the glyph reaches left of it.
            int minx = 0;
            TTF_GlyphMetrics32(f, Uint32(cp), &minx, nullptr, nullptr, nullptr, nullptr);
            // With minx = -2 and ink from column 0, the picture goes 2 pixels left of the pen;
            // with minx = 3 and ink from column 3, it goes 3 right.
            g.offset = {float(l - std::max(0, -minx)), float(t)};
        }
    }
    SDL_FreeSurface(rgba);
    return g;
}

} // namespace wn
