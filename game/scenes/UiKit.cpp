/*
 * Supplies the building blocks the screens are put together from. canvas makes the root, rect and
 * fill place child objects, and panel and label add the visible parts; button, popup and
 * loadingBar combine these. The functions return references to objects or components owned by the
 * scene's tree, so callers can adjust the result afterwards.
 */
#include "game/scenes/UiKit.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuAnimations.h"

using namespace wn;

namespace UiKit {

SceneObject& canvas(Scene& scene, const std::string& name, int sortingOrder) {
    SceneObject& c = scene.createObject(name, true);
    c.addComponent<Canvas>().sortingOrder = sortingOrder;
    return c;
}

SceneObject& rect(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor) {
    SceneObject& o = parent.addChild(name, true);
    RectTransform* rt = o.rectTransform();
    // Both anchors are one point and the pivot is the middle, so pos is the offset of the object's
    // centre from that point. With anchor {1, 0.5} and pos {-70, 0}, the centre lies 70 units
    // inside the parent's right edge.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

SceneObject& fill(SceneObject& parent, const std::string& name) {
    SceneObject& o = parent.addChild(name, true);
    o.rectTransform()->stretchToParent();
    return o;
}

Image& panel(SceneObject& obj, Color top, Color bottom, float radius, bool shadow) {
    Image& img = obj.addComponent<Image>();
    img.shape = radius > 0 ? Image::Shape::RoundedRect : Image::Shape::Rectangle;
    img.cornerRadius = radius;
    img.color = top;
    // The gradient is set only when the colours differ; equal ones give a flat fill.
    if (!(top == bottom)) img.gradientBottom = bottom;
    if (shadow) img.shadow = Image::Shadow{};
    return img;
}

Text& label(SceneObject& obj, const std::string& text, float size, Color color, TextAnchor align,
            const std::string& font) {
    Text& t = obj.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.font = font;
    // Text takes no taps, so a label on a button doesn't get in the way of the button's own image.
    t.raycastTarget = false;
    return t;
}

Button& button(SceneObject& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
               Color face, Color lip, std::function<void()> onClick, Vec2 anchor) {
    SceneObject& b = rect(parent, name, pos, size, anchor);
    // Corners and text scale with the height: a button 140 high gets a radius of 44.8 and a font
    // size of 58.8.
    Image& img = panel(b, face, face, size.y * 0.32f, true);
    img.border = Image::Border{lip, 6};
    Button& btn = b.addComponent<Button>();
    btn.onClick.addListener(std::move(onClick));
    // The name matters: ShopItems finds the label by it.
    SceneObject& l = fill(b, "Label");
    Text& t = label(l, text, size.y * 0.42f, Palette::white);
    t.shadow = Text::Shadow{Color{0, 0, 0, 0.25f}, {0, -3}};
    return btn;
}

SceneObject& popup(SceneObject& parent, const std::string& name, Vec2 cardSize) {
    SceneObject& p = fill(parent, name);
    p.addComponent<CanvasGroup>();
    Image& dim = p.addComponent<Image>();
    dim.color = Palette::dim; // also swallows taps meant for the screen below
    SceneObject& holder = rect(p, "AnimationHolder", {0, 0}, cardSize);
    panel(holder, Palette::cream, Palette::creamShade, 48, true).border = Image::Border{Palette::white, 6};
    p.addComponent<Animator>(MenuAnimations::popup());
    p.addComponent<Menu>().isPopup = true;
    // Hidden last, once its parts are in place; it stays so until something activates it.
    p.setActive(false);
    return p;
}

wn::Image& loadingBar(wn::SceneObject& parent, wn::Vec2 pos) {
    wn::SceneObject& track = rect(parent, "LoadingBarTrack", pos, {720, 56});
    wn::Image& t = panel(track, Palette::ink.withAlpha(0.45f), Palette::ink.withAlpha(0.45f), 28, false);
    t.border = wn::Image::Border{Palette::cream.withAlpha(0.6f), 4};
    // The bar leaves a margin of 8 units inside the track on each side, and both radii are half
    // the height, which makes the ends round.
    wn::SceneObject& barObj = rect(track, "LoadingBar", {0, 0}, {704, 40});
    wn::Image& bar = panel(barObj, Palette::gold, wn::Color::rgb(0xf4a63a), 20, false);
    bar.type = wn::Image::Type::Filled;
    bar.fillMethod = wn::FillMethod::Horizontal;
    bar.fillOrigin = wn::FillOrigin::Left;
    // Starts empty; the caller moves it through the returned image.
    bar.setFillAmount(0);
    return bar;
}

} // namespace UiKit
