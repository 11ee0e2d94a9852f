/*
 * Builds the hidden chooser panel for one piece of furniture: a title, a row of three cards and
 * two buttons. One loop makes the cards, and for each variant it ties together the tap sent to the
 * story handler, the preview of the matching child of the piece, the entry in the choice marks and
 * the object listed in the task. The panel only forwards taps; what a choice, OK or Close does is
 * up to the handler.
 */
#include "game/scenes/VariantPanel.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiKit.h"
#include "game/story/LocationData.h"
#include "game/story/Story_level_script_handler.h"
#include "game/story/VariantChoiceMarks.h"
#include "game/story/VariantPreview.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace wn;
using namespace UiKit;

namespace {

// A card: the piece drawn on the upper part, its name on two lines at most
// under it, both well inside the card's rounded edge.
constexpr Vec2 kCard{290, 360};
// Card centres are 310 apart (290 + 20), at -310, 0 and 310; the row is 910 wide and leaves 45 on
// each side of the 1000 wide panel.
constexpr float kCardGap = 20;
constexpr Vec2 kPreview{250, 210};
constexpr Vec2 kName{250, 96};
constexpr float kNameSize = 36;
constexpr Color kStageTop = Color::rgb(0xa9bcc6);
constexpr Color kStageBottom = Color::rgb(0xd3dde1);

// A white tick, its two strokes with soft edges, for the chosen card's badge.
std::string tickSprite(TextureCache* textures) {
    const std::string key = "variant_chosen_tick";
    if (!textures) return key;
    textures->generate(key, [] {
        constexpr int n = 64;
        PixelImage img(n, n);
        const Vec2 a{0.22f, 0.52f}, b{0.43f, 0.72f}, c{0.78f, 0.3f};
        auto distance = [](Vec2 p, Vec2 from, Vec2 to) {
            Vec2 d = to - from;
            // Projects p onto the stroke's line and clamps to its ends, which gives the nearest
            // point of the segment and so rounded stroke ends. Both strokes have length, so the
            // divisor is not zero.
            float t = std::clamp(Vec2::dot(p - from, d) / Vec2::dot(d, d), 0.0f, 1.0f);
            return (p - (from + d * t)).length();
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Vec2 p{(float(x) + 0.5f) / n, (float(y) + 0.5f) / n};
                float dist = std::min(distance(p, a, b), distance(p, b, c)) * n;
                // Solid up to 4.5 pixels from the stroke's middle line and gone from 5.5: at 5
                // pixels alpha is 0.5, stored as 127.
                float alpha = std::clamp(5.5f - dist, 0.0f, 1.0f);
                uint8_t* o = img.at(x, y);
                o[0] = o[1] = o[2] = 255;
                o[3] = uint8_t(alpha * 255);
            }
        return img;
    });
    return key;
}

} // namespace

// Each capital after the first character opens a new word, so a run of capitals is split too:
// "TVStand" gives "t v stand". The casts are needed because isupper and tolower are undefined for
// negative char values.
std::string VariantPanel::noun(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char ch = name[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(ch))) out += ' ';
        out += char(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

// Needs three variants in lf and at least three children in piece, in the same order, since both
// are indexed by v. The buttons keep sh by reference and piece by address, so both must outlive
// the panel's clicks. Each call appends three refs to task's list; a second call with the same
// task would list them twice.
SceneObject& VariantPanel::build(SceneObject& parent, const LocationData& d, const LocationFurniture& lf,
                                 SceneObject& piece, Story_level_script_handler& sh,
                                 level_with_furniture_task& task) {
    SceneObject& p = rect(parent, lf.furniture_name + "Panel", {0, 320}, {1000, 640}, {0.5f, 0});
    panel(p, Palette::cream, Palette::creamShade, 56, true).border = Image::Border{Palette::white, 6};
    label(rect(p, "Title", {0, 255}, {900, 80}), "Choose your " + noun(lf.furniture_name), 54, Palette::ink);

    // The pieces are lit as in the cleaned room, from the front left and above
    // as the cards see them.
    DirectionalLight light;
    light.direction = Vec3{0.55f, -1.0f, 0.7f}.normalized();
    light.color = d.clean.key;
    light.intensity = d.clean.intensity;
    light.ambient = d.clean.ambient;

    auto& marks = p.addComponent<VariantChoiceMarks>();
    marks.furniture = piece.ref();
    marks.chosenBorder = Palette::gold;
    marks.plainBorder = Palette::creamShade;
    const std::string tickName = tickSprite(piece.context().textures);
    SceneObject* obj = &piece;
    for (int v = 0; v < 3; ++v) {
        const LocationVariant& var = lf.variants[size_t(v)];
        SceneObject& card =
            rect(p, "Variant" + std::to_string(v + 1), {float(v - 1) * (kCard.x + kCardGap), 35}, kCard);
        Image& face = panel(card, Palette::white, Palette::cream, 40, true);
        face.border = Image::Border{Palette::creamShade, 4};
        Button& b = card.addComponent<Button>();
        b.onClick.addListener([&sh, obj, v] {
            if (v == 0)
                sh.any_furniture_btn1(obj);
            else if (v == 1)
                sh.any_furniture_btn2(obj);
            else
                sh.any_furniture_btn3(obj);
        });

        // The piece stands on a soft grey-blue stage: white and cream pieces
        // show against it as well as dark ones.
        SceneObject& stage =
            rect(card, "Stage", {0, kCard.y / 2 - 16 - kPreview.y / 2}, kPreview + Vec2{8, 8});
        Image& stageImg = panel(stage, kStageTop, kStageBottom, 30, false);
        // Stage, preview, name and badge take no raycasts, so a tap on them is left to the card's
        // own button.
        stageImg.raycastTarget = false;
        SceneObject& pic = rect(card, "Preview", {0, kCard.y / 2 - 16 - kPreview.y / 2}, kPreview);
        Image& img = pic.addComponent<Image>();
        img.preserveAspect = true;
        img.raycastTarget = false;
        img.color = Color::white();
        auto& preview = pic.addComponent<VariantPreview>();
        preview.piece = piece.child(v)->ref();
        preview.picture = &img;
        preview.light = light;

        // The name's centre is at -180 + 20 + 48 = -112, so it spans -160 to -64; the stage,
        // centred at 59 and 218 high, ends at -50, which leaves 14 between them.
        Text& name = label(rect(card, "Name", {0, -kCard.y / 2 + 20 + kName.y / 2}, kName), var.name,
                           kNameSize, Palette::ink, TextAnchor::MiddleCenter, "Quicksand-Bold");
        name.wrap = true;
        name.raycastTarget = false;

        // The chosen card's tick, on its top corner.
        SceneObject& tick = rect(card, "Chosen", {kCard.x / 2 - 34, kCard.y / 2 - 34}, {64, 64});
        Image& dot = tick.addComponent<Image>();
        dot.shape = Image::Shape::Circle;
        dot.color = Palette::gold;
        dot.border = Image::Border{Palette::white, 5};
        dot.raycastTarget = false;
        SceneObject& mark = fill(tick, "Tick");
        Image& markImg = mark.addComponent<Image>();
        markImg.setSprite(tickName);
        markImg.raycastTarget = false;
        tick.setActive(false);

        // Pushed in loop order, so entry v of marks.cards belongs to variant v.
        marks.cards.push_back({&face, tick.ref()});
        task.nested_furniture_objects.furniture_with_multiple_types.push_back(piece.child(v)->ref());
    }
    SceneObject* panelPtr = &p;
    button(p, "Tick", "OK", {170, -250}, {260, 96}, Palette::teal, Palette::tealDark,
           [&sh, panelPtr] { sh.tick_nested_furniture_object(panelPtr); });
    button(p, "Cross", "Close", {-170, -250}, {260, 96}, Palette::inkSoft, Palette::ink,
           [&sh, panelPtr] { sh.cross_nested_furniture_panel(panelPtr); });
    p.setActive(false);
    return p;
}
