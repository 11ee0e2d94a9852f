/*
 * Assembles the bar from nested rectangles and hands its two changing parts, the fill image and
 * the caption text, to a RoomProgressBar on the outer object, which the caller gets back to drive.
 */
#include "game/scenes/RoomProgressUi.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"
#include "game/story/RoomProgressBar.h"

using namespace wn;
using namespace UiKit;

RoomProgressBar& RoomProgressUi::bar(SceneObject& parent, Vec2 pos, float width, Color track, Color caption,
                                     Vec2 anchor) {
    constexpr float height = 30, captionWidth = 120;
    // The caption's width is added to the track's and the track moved left by half of it: at width
    // 400 the object spans -260 to 260, the track -260 to 140, and the caption starts at 150.
    SceneObject& o = rect(parent, "Progress", pos, {width + captionWidth, height + 14}, anchor);
    SceneObject& trackObj = rect(o, "Track", {-captionWidth / 2, 0}, {width, height});
    panel(trackObj, track, track, height / 2, false).raycastTarget = false;
    SceneObject& fillObj = rect(o, "Fill", {-captionWidth / 2, 0}, {width - 8, height - 8});
    Image& fillImg = panel(fillObj, Palette::gold, Color::rgb(0xf4a63a), (height - 8) / 2, false);
    fillImg.type = Image::Type::Filled;
    fillImg.fillMethod = FillMethod::Horizontal;
    fillImg.fillOrigin = FillOrigin::Left;
    fillImg.raycastTarget = false;
    // Starts empty, in step with the "0/0" caption.
    fillImg.setFillAmount(0);
    Text& text = label(rect(o, "Caption", {width / 2 + 10, 0}, {captionWidth, height + 14}), "0/0", 36,
                       caption, TextAnchor::MiddleRight);
    text.raycastTarget = false;
    RoomProgressBar& c = o.addComponent<RoomProgressBar>();
    c.fill = &fillImg;
    c.caption = &text;
    return c;
}
