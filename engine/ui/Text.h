#pragma once
// A label: a string in a font at a size (canvas units), aligned in the
// element's rectangle, wrapped at spaces when `wrap` is on. Best fit picks the
// largest whole size between bestFitMinSize and bestFitMaxSize at which the
// text fits the rectangle. An outline and a drop shadow are options.
//
// Lines are laid out in canvas units with the font at the unit size, so where a
// line breaks never depends on the window size; glyph pictures come from the
// font at the on-screen pixel size, so text stays sharp at any scale.
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

#include <optional>
#include <string>

namespace wn {

class Font;

class Text : public Graphic {
  public:
    static constexpr const char* kDefaultFont = "Quicksand-Bold";

    struct Outline {
        Color color = Color::black();
        float width = 3; // units
    };
    struct Shadow {
        Color color{0, 0, 0, 0.35f};
        Vec2 offset{0, -4}; // units, y up (negative: below)
    };

    std::string text;
    std::string font = kDefaultFont;
    float fontSize = 48;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 60;
    std::optional<Outline> outline;
    std::optional<Shadow> shadow;

    void setText(std::string s) { text = std::move(s); }

    // The size drawn last (best fit's choice, or fontSize).
    int resolvedFontSize() const { return drawnSize_; }

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    float preferredWidth() const override { return preferred_.x; }
    float preferredHeight() const override { return preferred_.y; }

    void draw(UiBatch& batch, Rect rect, float groupAlpha) override;

  private:
    Font* fontAt(int size);
    int unitSize() const { return std::max(1, int(std::lround(fontSize))); }
    // Lines in the unit frame (units, y down from the rectangle's local top).
    const TextBlock& layoutFor(Rect rect);
    void pass(UiBatch& batch, Font& layoutFont, Font& rasterFont, const TextBlock& block, Color c, Vec2 shift,
              int outlinePx);

    Vec2 preferred_;
    // What the cached layout was made for.
    struct LayoutKey {
        std::string text, font;
        int size = 0, minSize = 0, maxSize = 0;
        bool bestFit = false, wrap = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Rect box;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey layoutKey_;
    TextBlock block_;
    bool haveLayout_ = false;
    int drawnSize_ = 0;
};

} // namespace wn
