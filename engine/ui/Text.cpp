/*
 * Measures a text for the layout pass, breaks it into lines and draws those as textured glyph
 * quads. Lines are laid out with a font at the size in units, while glyph images come from a font
 * at the matching pixel size, so scaling the canvas keeps the line breaks and still gives sharp
 * letters. layoutFor caches the lines and sets the size that draw uses, so draw calls it first.
 */
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"
#include "engine/render/Utf8.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBatch.h"

#include <limits>

namespace wn {

namespace {
TextAlign toAlign(TextAnchor a) {
    static constexpr HAlign hs[3] = {HAlign::Left, HAlign::Center, HAlign::Right};
    static constexpr VAlign vs[3] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
    // Relies on the anchors being numbered row by row from the top left: 5 gives column 2 and row
    // 1, which is right and middle.
    return {hs[int(a) % 3], vs[int(a) / 3]};
}
} // namespace

Font* Text::fontAt(int size) {
    FontCache* fonts = context().fonts;
    if (!fonts || size <= 0) return nullptr;
    return fonts->get(font, size);
}

void Text::calculateLayoutInputHorizontal() {
    preferred_.x = 0;
    if (text.empty()) return;
    // The width of the unwrapped text, rounded up so that a rectangle of this width is not a
    // fraction too narrow for it.
    if (Font* f = fontAt(unitSize())) preferred_.x = std::ceil(f->measure(text).width);
}

void Text::calculateLayoutInputVertical() {
    preferred_.y = 0;
    if (text.empty()) return;
    Font* f = fontAt(unitSize());
    if (!f) return;
    // Reads the settled width, so the horizontal pass must be finished before this runs.
    float width = rectTransform() ? rectTransform()->size().x : 0;
    if (!wrap || width <= 0) {
        preferred_.y = f->measure(text).height;
        return;
    }
    // A practically unlimited height; a quarter of the largest float leaves room to add to it
    // without reaching infinity.
    Rect box{0, 0, width, std::numeric_limits<float>::max() * 0.25f};
    preferred_.y = TextLayout::layout(*f, text, box, {}, true).height;
}

// Lays out again when any part of the key differs, otherwise returns the stored block. The
// reference points at a member that the next differing call overwrites. The box is flipped to y
// down: a rect with y 10 and height 30 has its top at -40.
const TextBlock& Text::layoutFor(Rect rect) {
    LayoutKey key{text,           font,           unitSize(),
                  bestFitMinSize, bestFitMaxSize, bestFit,
                  wrap,           alignment,      {rect.x, -(rect.y + rect.h), rect.w, rect.h}};
    if (haveLayout_ && key == layoutKey_) return block_;
    layoutKey_ = key;
    haveLayout_ = true;
    // Cleared first, so a missing font leaves an empty block, which draw skips.
    block_ = {};
    int size = key.size;
    if (bestFit && context().fonts)
        size = TextLayout::bestFitSize(*context().fonts, font, text, key.box, bestFitMinSize, bestFitMaxSize,
                                       wrap);
    drawnSize_ = size;
    if (Font* f = fontAt(size)) block_ = TextLayout::layout(*f, text, key.box, toAlign(alignment), wrap);
    return block_;
}

// Draws the whole block once in one colour. Kerning and advances come from layoutFont in units and
// are scaled, whereas glyph offsets and sizes come from rasterFont and are already in pixels.
void Text::pass(UiBatch& batch, Font& layoutFont, Font& rasterFont, const TextBlock& block, Color c,
                Vec2 shift, int outlinePx) {
    const Vec2 fs = batch.frameScale();
    GlyphAtlas& atlas = rasterFont.atlas();
    Vertex quad[4];
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    for (const TextLine& line : block.lines) {
        float pen = line.position.x; // units
        const float top = line.position.y * fs.y + shift.y;
        char32_t prev = 0;
        for (size_t i = 0; i < line.text.size();) {
            // Utf8::next moves i past the character, which is why the loop header has no
            // increment.
            char32_t cp = layoutFont.resolve(Utf8::next(line.text, i));
            float kern = layoutFont.kerning(prev, cp);
            const Font::Glyph& g = rasterFont.glyph(rasterFont.resolve(cp), outlinePx);
            // A glyph without an atlas page has no image to draw, but the pen still advances
            // below.
            if (g.page >= 0) {
                // Snapping puts the image on whole pixels, and the quad takes the image's own
                // size, so glyphs are not resampled.
                Vec2 at = batch.snapToPixel({(pen + kern) * fs.x + shift.x + g.offset.x, top + g.offset.y});
                const Texture& page = atlas.page(g.page);
                float iw = 1.0f / float(page.width()), ih = 1.0f / float(page.height());
                float u0 = g.src.x * iw, v0 = g.src.y * ih, u1 = (g.src.x + g.src.w) * iw,
                      v1 = (g.src.y + g.src.h) * ih;
                quad[0] = {at, c, {u0, v0}};
                quad[1] = {{at.x + g.src.w, at.y}, c, {u1, v0}};
                quad[2] = {{at.x + g.src.w, at.y + g.src.h}, c, {u1, v1}};
                quad[3] = {{at.x, at.y + g.src.h}, c, {u0, v1}};
                batch.add(quad, kQuadIndices, &page);
            }
            pen += kern + layoutFont.glyphAdvance(cp);
            prev = cp;
        }
    }
}

void Text::draw(UiBatch& batch, Rect rect, float groupAlpha) {
    if (text.empty()) return;
    const TextBlock& block = layoutFor(rect);
    if (block.lines.empty()) return;
    const Vec2 fs = batch.frameScale();
    Font* layoutFont = fontAt(drawnSize_);
    // Size 20 at a frame scale of 1.5 takes glyphs of size 30; tiny scales stop at size 1.
    Font* rasterFont = fontAt(std::max(1, int(std::lround(float(drawnSize_) * fs.y))));
    if (!layoutFont || !rasterFont) return;
    // The block may overflow the rectangle; cull by whichever is larger.
    Rect f = batch.toFrame(rect);
    Rect ink{std::min(f.x, f.x + (block.lines.front().position.x - rect.x) * fs.x),
             std::min(f.y, block.lines.front().position.y * fs.y), std::max(f.w, block.width * fs.x),
             std::max(f.h, block.height * fs.y)};
    if (!batch.visible(ink)) return;
    const float a = clamp01(groupAlpha);
    // A thin outline is kept at one pixel or more, so it does not vanish when the canvas is small.
    const int outlinePx = outline ? std::max(1, int(std::lround(outline->width * fs.y))) : 0;
    // Shadow, outline and face are drawn in that order, each over the one before. The shadow takes
    // the outline's width too, so it matches the full shape, and its y offset is negated because
    // the frame's y runs down.
    if (shadow) {
        Color sc = shadow->color * Color{1, 1, 1, tint().a * color.a};
        sc.a *= a;
        if (sc.a > 0)
            pass(batch, *layoutFont, *rasterFont, block, sc,
                 {shadow->offset.x * fs.x, -shadow->offset.y * fs.y}, outlinePx);
    }
    if (outline && outlinePx > 0) {
        // The outline fades with the text: its own alpha is multiplied by those of the tint, the
        // text colour and the group.
        Color oc = outline->color * Color{1, 1, 1, tint().a * color.a};
        oc.a *= a;
        if (oc.a > 0) pass(batch, *layoutFont, *rasterFont, block, oc, {}, outlinePx);
    }
    Color c = drawColor(a);
    if (c.a > 0) pass(batch, *layoutFont, *rasterFont, block, c, {}, 0);
}

} // namespace wn
