/*
 * Draws text as textured triangles, two for each visible glyph. draw and drawInBox differ only in
 * the TextLayout call that makes the block, and both hand it to drawBlock. drawBlock runs pass up
 * to three times from back to front, so the fill lands on top of the outline and the outline on
 * top of the shadow. The font given to drawBlock should be the one the block was measured with,
 * since pass walks the glyphs again with that font's advances.
 */
#include "engine/render/TextPainter.h"

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Utf8.h"
#include "engine/render/Vertex.h"

#include <cmath>
#include <vector>

namespace wn {

void TextPainter::draw(Renderer& r, Font& font, std::string_view text, Vec2 anchor, Color color,
                       TextAlign align, const TextEffect& effect) {
    drawBlock(r, font, TextLayout::place(font, text, anchor, align), color, effect);
}

void TextPainter::drawInBox(Renderer& r, Font& font, std::string_view text, Rect box, Color color,
                            TextAlign align, bool wrap, const TextEffect& effect) {
    drawBlock(r, font, TextLayout::layout(font, text, box, align, wrap), color, effect);
}

void TextPainter::drawBlock(Renderer& r, Font& font, const TextBlock& block, Color color,
                            const TextEffect& effect) {
    if (block.lines.empty() || color.a <= 0) return;
    // The shadow uses the outline's width, so it has the shape of the outlined text rather than of
    // the bare fill.
    if (effect.shadow)
        pass(r, font, block, effect.shadow->color, effect.shadow->offset,
             effect.outline ? effect.outline->width : 0);
    if (effect.outline && effect.outline->width > 0)
        pass(r, font, block, effect.outline->color, {}, effect.outline->width);
    pass(r, font, block, color, {}, 0);
}

void TextPainter::pass(Renderer& r, Font& font, const TextBlock& block, Color color, Vec2 shift,
                       int outlinePx) {
    GlyphAtlas& atlas = font.atlas();
    // Indexed by atlas page number; pages this text does not use stay empty and are skipped when
    // drawing.
    std::vector<std::vector<Vertex>> perPage;
    for (const TextLine& line : block.lines) {
        float pen = line.position.x + shift.x;
        float top = line.position.y + shift.y;
        // Reset for each line, so the last letter of one line does not kern with the first of the
        // next.
        char32_t prev = 0;
        for (size_t i = 0; i < line.text.size();) {
            char32_t cp = font.resolve(Utf8::next(line.text, i));
            float kern = font.kerning(prev, cp);
            const Font::Glyph& g = font.glyph(cp, outlinePx);
            // A negative page means there is nothing to draw, but the pen still advances below.
            if (g.page >= 0) {
                // Whole pixels keep glyphs sharp: the atlas holds them at this exact size.
                float x = std::round(pen + kern + g.offset.x), y = std::round(top + g.offset.y);
                const Texture& page = atlas.page(g.page);
                // Glyph rectangles are in page pixels and texture coordinates run from 0 to 1: x
                // 64 on a page 256 wide becomes 0.25.
                float iw = 1.0f / float(page.width()), ih = 1.0f / float(page.height());
                Vec2 uv0{g.src.x * iw, g.src.y * ih}, uv1{(g.src.x + g.src.w) * iw, (g.src.y + g.src.h) * ih};
                if (perPage.size() <= size_t(g.page)) perPage.resize(size_t(g.page) + 1);
                auto& v = perPage[size_t(g.page)];
                Vertex a{{x, y}, color, uv0}, b{{x + g.src.w, y}, color, {uv1.x, uv0.y}};
                Vertex c{{x + g.src.w, y + g.src.h}, color, uv1}, d{{x, y + g.src.h}, color, {uv0.x, uv1.y}};
                v.insert(v.end(), {a, b, c, a, c, d});
            }
            // The pen keeps its fraction and only the drawn corner is rounded, so rounding errors
            // do not add up along the line. The advance ignores outlinePx, which keeps the passes
            // lined up.
            pen += kern + font.glyphAdvance(cp);
            prev = cp;
        }
    }
    for (size_t p = 0; p < perPage.size(); ++p)
        if (!perPage[p].empty()) r.drawTriangles(perPage[p], {}, &atlas.page(int(p)));
}

} // namespace wn
