#pragma once
// A picture or a generated shape filling the element's rectangle. With a
// sprite (a texture by name, or one handed over directly, as downloaded
// pictures are) it draws the picture, tinted by the colour; without one it
// draws its shape: a plain rectangle, a rounded panel (radius, top-to-bottom
// gradient, border, soft shadow) or a circle (the largest circle centred in the
// rectangle). A sprite drawn with a rounded or circle shape is cut to it.
//
// Type Filled shows only part of the image, by fillAmount: a bar growing from
// fillOrigin (Horizontal, Vertical) or a sweep around the centre that starts
// pointing at fillOrigin (Radial360). Simple images ignore fillAmount.
#include "engine/render/ImageFill.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <optional>
#include <string>

namespace wn {

class Texture;

class Image : public Graphic {
  public:
    enum class Shape { Rectangle, RoundedRect, Circle };
    enum class Type { Simple, Filled };

    struct Border {
        Color color = Color::white();
        float width = 4; // units, inside the edge
    };
    struct Shadow {
        Vec2 offset{0, -8}; // units, y up (negative: below)
        float blur = 16;    // units of soft edge
        Color color{0, 0, 0, 0.25f};
    };

    Shape shape = Shape::Rectangle;
    float cornerRadius = 0;              // units, RoundedRect
    std::optional<Color> gradientBottom; // the bottom colour; `color` is the top
    std::optional<Border> border;
    std::optional<Shadow> shadow;
    bool preserveAspect = false; // sprites keep their proportions, centred

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float a) { fillAmount_ = clamp01(a); }

    // A picture by name: a generated texture ("rounded_tile"), or a file path
    // (relative paths are content files). Resolved on first draw; a missing one
    // is logged once and the image draws its shape instead.
    void setSprite(std::string name);
    const std::string& spriteName() const { return spriteName_; }
    // A picture held by the caller; src is the part to show in texels (empty: all).
    void setTexture(std::shared_ptr<Texture> texture, Rect src = {});
    void clearSprite();
    // The picture in use (resolving a named sprite if needed), or null.
    const Texture* texture();
    bool hasSprite() const { return !spriteName_.empty() || texture_ != nullptr; }

    // Sizes the rectangle to the picture's own size in texels (one texel per unit).
    void setNativeSize();

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override {}
    float preferredWidth() const override { return nativeSize_.x; }
    float preferredHeight() const override { return nativeSize_.y; }

    void draw(UiBatch& batch, Rect rect, float groupAlpha) override;
    bool hitTest(Vec2 localPoint, Rect rect) const override;

  private:
    void resolveSprite();
    Rect drawRect(Rect rect);
    Vec2 spriteSize();

    float fillAmount_ = 1;
    std::string spriteName_;
    std::shared_ptr<Texture> texture_;
    Rect src_;
    bool resolved_ = true;
    Vec2 nativeSize_;
};

} // namespace wn
