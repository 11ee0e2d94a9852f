#pragma once
// Draws laid-out text with glyphs from the atlas: one draw call per atlas page
// and pass (shadow, outline, fill).
#include "engine/math/Math.h"
#include "engine/render/TextLayout.h"

#include <optional>
#include <string_view>

namespace wn {

class Font;
class Renderer;

struct TextOutline {
    Color color = Color::black();
    int width = 2; // pixels
};

struct TextShadow {
    Color color{0, 0, 0, 0.35f};
    Vec2 offset{0, 3}; // pixels, y-down
};

struct TextEffect {
    std::optional<TextOutline> outline;
    std::optional<TextShadow> shadow;
};

class TextPainter {
  public:
    // text around anchor (see TextLayout::place).
    static void draw(Renderer& r, Font& font, std::string_view text, Vec2 anchor, Color color,
                     TextAlign align = {}, const TextEffect& effect = {});
    // text wrapped into box (see TextLayout::layout).
    static void drawInBox(Renderer& r, Font& font, std::string_view text, Rect box, Color color,
                          TextAlign align, bool wrap = true, const TextEffect& effect = {});
    static void drawBlock(Renderer& r, Font& font, const TextBlock& block, Color color,
                          const TextEffect& effect = {});

  private:
    static void pass(Renderer& r, Font& font, const TextBlock& block, Color color, Vec2 shift, int outlinePx);
};

} // namespace wn
