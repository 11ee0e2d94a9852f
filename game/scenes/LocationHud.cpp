/*
 * Builds the interface of a room screen on three canvases (HUD at 0, overlay at 5, closing scene
 * at 10) and joins it to three components on one controller object. Room data and the already
 * built 3D room come in; references to the created objects are stored in those components, and
 * button callbacks call back into them. Panels that are not needed at once are built hidden and
 * left for the components to show. Order matters in places: the list of task buttons must be
 * filled before the loop that adds their icon listeners, and each popup must get its buttons
 * before the next popup is made.
 */
#include "game/scenes/LocationHud.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/scenes/RoomProgressUi.h"
#include "game/scenes/StoryPictures.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/VariantPanel.h"
#include "game/shell/BalanceText.h"
#include "game/shell/CounterText.h"
#include "game/shell/SoundSettings.h"
#include "game/story/Button_position_wrt_3dModel.h"
#include "game/story/DraggablePicture.h"
#include "game/story/LastAnimation.h"
#include "game/story/LocationData.h"
#include "game/story/OrbitCamera.h"
#include "game/story/RoomProgressBar.h"
#include "game/story/Story_level_script_handler.h"
#include "game/story/TextWriteEffect.h"
#include "game/story/drad_drop_system_activate.h"
#include "game/story/gameplay_manager.h"

using namespace wn;
using namespace UiKit;

namespace {

constexpr Color kPanel = Palette::cream;
constexpr Color kInk = Palette::ink;

Image& picture(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
               Color tint, Vec2 anchor = {0.5f, 0.5f}) {
    SceneObject& o = rect(parent, name, pos, size, anchor);
    Image& img = o.addComponent<Image>();
    img.setSprite(sprite);
    img.color = tint;
    img.preserveAspect = true;
    // The icon is left out of hit testing, so the button face or draggable disc beneath it is what
    // the pointer meets.
    img.raycastTarget = false;
    return img;
}

// A dimmed full-screen popup with a card; starts hidden.
SceneObject& storyPopup(SceneObject& parent, const std::string& name, Vec2 card, const std::string& title,
                        const std::string& body, SceneObject*& cardOut) {
    SceneObject& p = fill(parent, name);
    p.addComponent<Image>().color = Palette::dim;
    SceneObject& c = rect(p, "AnimationHolder", {0, 60}, card);
    panel(c, kPanel, Palette::creamShade, 48, true).border = Image::Border{Palette::white, 6};
    // The title hangs 90 units below the card's top edge whatever the card's height: a card 820
    // high puts it at 820 / 2 - 90 = 320 above the centre.
    label(rect(c, "Title", {0, card.y / 2 - 90}, {card.x - 80, 90}), title, 64, kInk);
    Text& t = label(rect(c, "Body", {0, 40}, {card.x - 120, 220}), body, 44, Palette::inkSoft,
                    TextAnchor::MiddleCenter, "Quicksand-Medium");
    t.wrap = true;
    p.setActive(false);
    // The root is returned for showing and hiding the popup as a whole, while the card goes out
    // separately because callers add their buttons to it and move its "Body".
    cardOut = &c;
    return p;
}

// Makes the three states of the closing scene. Track paths and event names are plain strings
// resolved against the object that carries the Animator, so they must match the object names used
// in build(). The camera comes in as a Ref and is looked up again on each sample, so a camera that
// is gone simply gets no sweep.
std::shared_ptr<const AnimatorController> closingController(Ref<Component> orbitRef) {
    auto c = std::make_shared<AnimatorController>("Closing");
    // The sweep: once round the finished room while the confetti falls.
    AnimationClip fin("Final Anim", 8.5f);
    // The yaw rests at 0 for the first 0.6 s, then eases through a full 360 degrees in 6 s, ending
    // where it began, so the view does not jump when the sweep is over.
    fin.addCustomTrack("",
                       [orbitRef](SceneObject&, float v) {
                           if (auto* o = dynamic_cast<OrbitCamera*>(orbitRef.get())) o->sweepYaw = v;
                       })
        .key(0, 0)
        .key(0.6f, 0)
        .key(6.6f, 360, Interpolation::EaseInOut);
    fin.addTrack("Confetti", AnimatedProperty::Active).key(0, 0).key(0.8f, 1);
    // Both events lie after the sweep's last key at 6.6 s and before the clip ends at 8.5 s.
    // Lengthening the sweep means moving them and the clip length along with it.
    fin.addEvent(6.8f, "PlayLastAnim2");
    fin.addEvent(8.4f, "LastPopup");
    c->addState("Final Anim", std::move(fin));
    // Keys the confetti on from time 0, so it keeps falling when this state takes over from the
    // sweep.
    AnimationClip again("Final Anim 2", 0.5f);
    again.addTrack("Confetti", AnimatedProperty::Active).key(0, 1);
    c->addState("Final Anim 2", std::move(again));
    // Switches the confetti off at its first key, which undoes what the other two states leave
    // active.
    AnimationClip inverse("LastAnimationInverse", 0.4f);
    inverse.addTrack("Confetti", AnimatedProperty::Active).key(0, 0);
    c->addState("LastAnimationInverse", std::move(inverse));
    return c;
}

// The end of the whole house: the last room's closing scene ends on this card,
// in the words of its story file, instead of pointing to a next room.
SceneObject& houseEnding(SceneObject& parent, const HouseEnd& end, drad_drop_system_activate& dd) {
    SceneObject& p = fill(parent, "HouseEnding");
    p.addComponent<Image>().color = Color{0.1f, 0.06f, 0.12f, 0.55f};
    SceneObject& c = rect(p, "AnimationHolder", {0, 40}, {940, 980});
    panel(c, Palette::coral, Palette::coralDark, 60, true).border = Image::Border{Palette::gold, 10};
    SceneObject& ribbon = rect(c, "Ribbon", {0, 330}, {700, 150});
    panel(ribbon, Palette::gold, Color::rgb(0xf4a63a), 40, true).raycastTarget = false;
    label(fill(ribbon, "Label"), "The End", 84, Palette::ink, TextAnchor::MiddleCenter, "lobster")
        .raycastTarget = false;
    Text& title = label(rect(c, "Title", {0, 160}, {860, 140}), end.title, 76, Palette::white,
                        TextAnchor::MiddleCenter, "lobster");
    title.wrap = true;
    title.shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -5}};
    Text& body = label(rect(c, "Body", {0, -50}, {820, 260}), end.text, 46, Palette::cream,
                       TextAnchor::MiddleCenter, "Quicksand-Medium");
    body.wrap = true;
    // Calls the same method as the "Next room" button of the ordinary popup, so leaving the last
    // room takes the same path as leaving any other.
    button(c, "HomeButton", end.button, {0, -340}, {560, 140}, Palette::teal, Palette::tealDark,
           [&dd] { dd.MovetonextLocation(); });
    p.setActive(false);
    return p;
}

} // namespace

// Wires one room screen. `room.furniture` and `room.sparkles` are read with indices of
// `d.furniture`, so the three lists must have the same order and length. The callbacks made here
// hold references to the controller's components and must not outlive them.
void LocationHud::build(Scene& scene, const LocationData& d, const LocationRoom::Built& room) {
    TextureCache* tex = scene.context().textures;
    const Story_System& story = d.story.story_level_system.front();

    SceneObject& controller = scene.createObject("StoryController");
    auto& dd = controller.addComponent<drad_drop_system_activate>();
    auto& gm = controller.addComponent<gameplay_manager>();
    auto& sh = controller.addComponent<Story_level_script_handler>();
    sh.story_level_script = d.story;
    dd.visualize_object_and_complete_level = &sh;
    dd.all_dust_objects = room.dust->ref();
    dd.dynamic_lights_once = room.cleanLights->ref();
    dd.clean_particles = room.dustCloud->ref();
    dd.particle_after_cleaning = room.afterCleaning;
    sh.Lights = room.closingLights->ref();
    // A bit mask, not a layer number: layer n becomes the value with only bit n set, so layer 3
    // would give 8. Only the furniture layer is in it.
    gm.layer_collision = 1u << LocationRoom::kFurnitureLayer;

    // Heads-up canvas.
    SceneObject& hudCanvas = canvas(scene, "HUD", 0);
    SceneObject& hud = fill(hudCanvas, "Hud");
    // The handler gets the whole HUD as one object, so hiding it takes the task buttons, key
    // counter, title and Play button along. Dialogue and popups are on another canvas and are not
    // affected.
    sh.overall_canvas_panel = hud.ref();
    SceneObject& tasks = fill(hud, "Tasks");

    SceneObject& counter = rect(hud, "KeyCounter", {190, -120}, {300, 112}, {0, 1});
    // The corner radius of 56 is half the height of 112, which rounds the ends fully. The other
    // pills here follow the same rule (84 with 42, 64 with 32), so change both numbers together.
    panel(counter, Palette::ink.withAlpha(0.82f), Palette::ink.withAlpha(0.82f), 56, true).border =
        Image::Border{Palette::gold, 5};
    picture(counter, "KeyIcon", {-88, 0}, {96, 96}, StoryPictures::key(tex), Color::white());
    Text& keys = label(rect(counter, "KeyCountText", {40, 0}, {170, 90}), "0", 64, Palette::cream);
    dd.coins_text = &keys;
    // Binds the label to the wallet's key count; the "0" above is only its starting text. The same
    // label is also held by `dd` as `coins_text`.
    BalanceText::attach(keys, WalletCounter::Keys);
    dd.CollectionGameobject = counter.ref();

    SceneObject& title = rect(hud, "Title", {0, -250}, {480, 84}, {0.5f, 1});
    Image& pill = panel(title, Palette::ink.withAlpha(0.55f), Palette::ink.withAlpha(0.55f), 42, false);
    pill.raycastTarget = false;
    label(fill(title, "Text"), d.title, 52, Palette::cream).raycastTarget = false;
    // Tasks done of the tasks in the room, under the title.
    SceneObject& progress = rect(hud, "RoomProgress", {0, -352}, {560, 64}, {0.5f, 1});
    Image& progressPill =
        panel(progress, Palette::ink.withAlpha(0.55f), Palette::ink.withAlpha(0.55f), 32, false);
    progressPill.raycastTarget = false;
    RoomProgressUi::bar(progress, {0, 0}, 380, Palette::ink.withAlpha(0.6f), Palette::cream).story = &sh;

    button(hud, "MenuButton", "Menu", {-150, -120}, {220, 100}, Palette::teal, Palette::tealDark,
           [&gm] { gm.Menu_scene(); }, {1, 1});
    // Measured from the top right corner, this button spans -560 to -280 and the Menu button -260
    // to -40, which leaves a gap of 20. A longer caption that needs more width must move this one
    // left.
    button(hud, "SettingsButton", "Settings", {-420, -120}, {280, 100}, Palette::coral, Palette::coralDark,
           [&gm] { gm.settings_btn_click(); }, {1, 1});

    SceneObject& badge = rect(hud, "PriceBadge", {-330, 190}, {250, 120}, {0.5f, 0});
    panel(badge, Palette::cream, Palette::creamShade, 60, true).border = Image::Border{Palette::gold, 5};
    picture(badge, "KeyIcon", {-62, 0}, {80, 80}, StoryPictures::key(tex), Color::white());
    Text& price = label(rect(badge, "Price", {45, 0}, {110, 90}), "1", 62, kInk);
    sh.money_to_buy_furniture = &price;
    sh.price_badge = badge.ref();

    Button& play = button(hud, "PlayButton", "Play", {110, 190}, {480, 150}, Palette::coral,
                          Palette::coralDark, [&dd] { dd.go_and_play(); }, {0.5f, 0});
    sh.playBtn = play.object().ref();

    // A finished room offers no task: it says so and leads back to the map.
    SceneObject& finished = rect(hud, "FinishedPanel", {0, 190}, {940, 150}, {0.5f, 0});
    // This panel lies on the strip of the price badge and the Play button: it reaches from -470 to
    // 470, they from -455 to 350 at the same height. It is therefore meant to replace them, not to
    // be shown beside them.
    panel(finished, Palette::cream, Palette::creamShade, 60, true).border = Image::Border{Palette::gold, 5};
    label(rect(finished, "Text", {-150, 0}, {560, 110}), "Room finished", 60, kInk, TextAnchor::MiddleCenter,
          "lobster")
        .raycastTarget = false;
    button(finished, "MapButton", "Map", {300, 0}, {280, 116}, Palette::teal, Palette::tealDark,
           [&dd] { dd.MovetonextLocation(); });
    finished.setActive(false);
    sh.finished_panel = finished.ref();

    // Overlay canvas: dialogue, drag-and-drop, variant panels and popups.
    SceneObject& overlay = canvas(scene, "Overlay", 5);

    // Task buttons, one per level, pinned over their furniture.
    for (size_t i = 0; i < d.level_with_tasks.size(); ++i) {
        const LocationTask& t = d.level_with_tasks[i];
        SceneObject& b = rect(tasks, "Task" + std::to_string(t.lvl), {0, 0}, {170, 170});
        Image& face = panel(b, Palette::gold, Color::rgb(0xf4a63a), 85, true);
        face.shape = Image::Shape::Circle;
        face.border = Image::Border{Palette::white, 8};
        picture(b, "Icon", {0, 4}, {110, 110}, StoryPictures::icon(tex, t.icon), Palette::white);
        Button& btn = b.addComponent<Button>();
        SceneObject* self = &b;
        // Copied so that the callback holds the number itself and does not depend on the room data
        // staying alive.
        const int lvl = t.lvl;
        // The variant panels' parent is not built yet at this point, so the callback goes through
        // `sh` and tests the reference at the time of the tap. The level number is passed to `dd`
        // before the button itself; the loop further down adds a second listener to the same
        // button for the icon.
        btn.onClick.addListener([&dd, self, lvl, &gm, &sh] {
            gm.first_tutorial_panel_method(false);
            // A variant panel the player reopened gives way to the task.
            if (sh.Parent_Furniture_Types_UI) sh.Parent_Furniture_Types_UI->setActive(false);
            dd.level_judge(lvl);
            dd.btn_pressed(self);
        });
        auto& pin = b.addComponent<Button_position_wrt_3dModel>();
        if (!t.target.empty()) {
            // Finds the piece by name and uses its index in the built room. There is no early
            // exit, so if two pieces shared a name the later one would be taken.
            for (size_t f = 0; f < d.furniture.size(); ++f)
                if (d.furniture[f].furniture_name == t.target) pin.target = room.furniture[f]->ref();
            // Over the middle of the piece's bounds, so it sits on the piece
            // whether it is a low rug or a tall wardrobe.
            if (pin.target)
                if (auto* box = pin.target->getComponent<BoxCollider>())
                    pin.point = pin.target->transform().transformPoint(box->center);
            // The target served only to work out a world position, so the pin keeps a fixed point
            // from here on. For example, a box centre of (0, 0.5, 0) on an unrotated, unscaled
            // piece standing at (2, 0, 1) gives (2, 0.5, 1).
            pin.target.reset();
        } else {
            // A task that names no furniture brings its own position in the room.
            pin.point = t.at;
        }
        b.setActive(false);
        // The handler and `dd` each get this button, in the same order. The icon loop below walks
        // the handler's list, so a button missing here would also keep the wrong picture in the
        // drag panel.
        sh.level_with_tasks.push_back({t.level_name, t.lvl, b.ref()});
        dd.all_product_btns.push_back(b.ref());
    }

    // Drag-and-drop panel.
    SceneObject& drag = fill(overlay, "DragDropPanel");
    drag.addComponent<Image>().color = Color{0.1f, 0.06f, 0.12f, 0.25f};
    SceneObject& marker = rect(drag, "DropTarget", {0, 0}, {230, 230});
    Image& ring = marker.addComponent<Image>();
    ring.shape = Image::Shape::Circle;
    ring.color = Palette::white.withAlpha(0.28f);
    ring.border = Image::Border{Palette::white, 8};
    ring.raycastTarget = false;
    label(rect(marker, "Hint", {0, -170}, {520, 70}), "Drop it here", 46, Palette::white).shadow =
        Text::Shadow{Color{0, 0, 0, 0.4f}, {0, -3}};
    SceneObject& tray = rect(drag, "Tray", {0, 230}, {900, 300}, {0.5f, 0});
    panel(tray, kPanel, Palette::creamShade, 56, true);
    Text& trayText = label(rect(tray, "Hint", {0, 105}, {820, 60}), "Drag the picture into the room", 40,
                           Palette::inkSoft, TextAnchor::MiddleCenter, "Quicksand-Medium");
    // A child of the panel, not of the tray, so it can be dragged free of the tray. At rest it
    // covers 120 to 290 above the bottom edge, inside the tray's 80 to 380 and below the hint
    // text.
    SceneObject& pic = rect(drag, "Picture", {0, 205}, {170, 170}, {0.5f, 0});
    Image& picFace = panel(pic, Palette::teal, Palette::tealDark, 85, true);
    picFace.shape = Image::Shape::Circle;
    picFace.border = Image::Border{Palette::white, 8};
    // The broom is just the first icon; tapping a task button replaces it through the listener
    // added below.
    picture(pic, "Icon", {0, 0}, {110, 110}, StoryPictures::icon(tex, "broom"), Palette::white);
    pic.addComponent<DraggablePicture>();
    button(tray, "CloseDrag", "Back", {330, -80}, {190, 84}, Palette::inkSoft, Palette::ink,
           [&sh] { sh.story_and_level_check(); });
    drag.setActive(false);
    dd.drag_drop_ui_gameobject = drag.ref();
    sh.drag_drop_ui_object = drag.ref();
    dd.draggable_pic = pic.ref();
    // One marker object serves both as the place to aim for and as the place where the picture
    // ends up.
    dd.drop_position = marker.ref();
    dd.dropped_position = marker.ref();
    // The tray's own hint doubles as the second tutorial panel, so hiding that tutorial step hides
    // this text and leaves the tray in place.
    gm.second_tutorial_panel = trayText.object().ref();
    gm.tutorial_panels.push_back(trayText.object().ref());
    // The picture shows the icon of the task that opened the panel.
    Image* picIcon = pic.find("Icon")->getComponent<Image>();
    for (auto& task : sh.level_with_tasks) {
        // Looks the task up by level number to get its icon name; the broom stands in if none
        // matches.
        const LocationTask* lt = nullptr;
        for (const LocationTask& x : d.level_with_tasks)
            if (x.lvl == task.lvl) lt = &x;
        std::string sprite = StoryPictures::icon(tex, lt ? lt->icon : "broom");
        // The icon is resolved once here and its name copied into the listener, so a tap only has
        // to swap the sprite.
        task.task_object_btn->getComponent<Button>()->onClick.addListener(
            [picIcon, sprite] { picIcon->setSprite(sprite); });
    }

    // Flying keys: a key made at the drop target, its first child the moving
    // part; a paid flight starts it at the key counter.
    Ref<SceneObject> markerRef = marker.ref();
    SceneObject& flights = fill(overlay, "KeyFlights");
    dd.Parentanimation = flights.ref();
    // Without a resource store the key template is left unregistered and the rest of the screen is
    // still built.
    if (Resources* res = scene.context().resources) {
        std::string keySprite = StoryPictures::key(tex);
        // The maker runs long after this function has returned, so it holds its own copies of the
        // marker reference and the sprite name instead of references to locals.
        res->registerTemplate("KeyPrefab", [markerRef, keySprite](SceneObject& parent) -> SceneObject& {
            SceneObject& k = fill(parent, "Key");
            // Read when a key is made, not when the template is registered, so the key starts
            // where the marker stands at that moment. Both are placed from the centre of a
            // full-screen parent, so an offset of (120, -40) carries over as it is. If the marker
            // is gone, the key starts at the centre.
            Vec2 start = markerRef ? markerRef->rectTransform()->anchoredPosition : Vec2{};
            picture(k, "Moving", start, {120, 120}, keySprite, Color::white());
            return k;
        });
    }

    // Variant panels, one per furniture with variants.
    SceneObject& variantsUi = fill(overlay, "FurnitureTypes");
    sh.Parent_Furniture_Types_UI = variantsUi.ref();
    gm.parent_panel = variantsUi.ref();
    for (size_t f = 0; f < d.furniture.size(); ++f) {
        const LocationFurniture& lf = d.furniture[f];
        SceneObject* obj = room.furniture[f];
        level_with_furniture_task task;
        task.furniture_name = lf.furniture_name;
        task.lvl = lf.lvl;
        task.furniture_object = obj->ref();
        task.particles_furniture = room.sparkles[f];
        // A piece without variants gets no panel, but its task entry is still added to the
        // handler's list below.
        if (!lf.variants.empty()) {
            SceneObject& p = VariantPanel::build(variantsUi, d, lf, *obj, sh, task);
            task.furniture_types_panel = p.ref();
            // `tags` and `panels_based_tags` grow together, so one index serves both. It is not
            // the furniture index: if only pieces 0 and 2 have variants, they take entries 0 and
            // 1.
            gm.tags.push_back(lf.furniture_name);
            gm.panels_based_tags.push_back(p.ref());
        }
        // The entry is moved away here, so nothing may keep a pointer to the local `task` beyond
        // this iteration.
        sh.lvl_furniture_task.push_back(std::move(task));
    }
    variantsUi.setActive(false);

    // Dialogue box: portrait, name, typed line; a tap shows the whole line.
    SceneObject& dialogue = fill(overlay, "DialoguePanel");
    SceneObject& box = rect(dialogue, "Box", {0, 170}, {1000, 430}, {0.5f, 0});
    // With the pivot on the bottom edge, the y of 170 is where the box begins, so it covers 170 to
    // 600 above the screen's bottom.
    box.rectTransform()->pivot = {0.5f, 0};
    panel(box, kPanel, Palette::creamShade, 52, true).border = Image::Border{Palette::white, 6};
    SceneObject& portraits = rect(box, "Portraits", {-350, 200}, {250, 250});
    for (const LocationSpeaker& s : d.speakers) {
        SceneObject& face = rect(portraits, s.id, {0, 0}, {250, 250});
        Image& ring2 = face.addComponent<Image>();
        ring2.shape = Image::Shape::Circle;
        // Goes 55% of the way from the shirt colour to white: a channel of 0.2 becomes 0.2 + 0.55
        // * 0.8 = 0.64. The ring thus keeps the speaker's hue but stays pale behind the portrait.
        ring2.color = Color::lerp(s.face.shirt, Palette::white, 0.55f);
        ring2.border = Image::Border{Palette::white, 8};
        ring2.raycastTarget = false;
        picture(face, "Face", {0, -4}, {226, 226}, StoryPictures::portrait(tex, s.id, s.face),
                Color::white());
        // The portraits share one spot, so they start hidden and are meant to be shown one at a
        // time.
        face.setActive(false);
        sh.dialogue_actors.push_back({s.id, face.ref()});
        // Pushed in the same pass as the actor above, so a speaker's portrait and name have the
        // same index in the two lists.
        sh.speaker_names.push_back(s.name);
    }
    SceneObject& nameTag = rect(box, "Name", {110, 150}, {620, 80});
    Text& nameText = label(nameTag, "", 50, Palette::coralDark, TextAnchor::MiddleLeft);
    sh.speaker_name = &nameText;
    SceneObject& lineObj = rect(box, "Line", {0, -10}, {900, 200});
    Text& lineText = label(lineObj, "", 50, kInk, TextAnchor::UpperLeft, "Quicksand-Medium");
    lineText.wrap = true;
    auto& writer = lineObj.addComponent<TextWriteEffect>();
    writer.dialogueTextComponent = &lineText;
    sh.dialogue_text = &lineText;
    // The whole box is a button, and Next sits on it as a button of its own: a tap on the box
    // hurries the line, a tap on Next moves the dialogue on.
    Button& skip = box.addComponent<Button>();
    skip.onClick.addListener([&sh] { sh.hurry_dialogue_line(); });
    button(box, "NextButton", "Next", {350, -155}, {240, 96}, Palette::teal, Palette::tealDark,
           [&sh] { sh.dialogue_next(); });
    dialogue.setActive(false);
    sh.dialogue_panel = dialogue.ref();
    // The dialogue, the drag panel, the popups and the closing banner join this list as they are
    // built. The variant panels and the first tutorial hint do not.
    gm.tap_blockers.push_back(dialogue.ref());
    gm.tap_blockers.push_back(drag.ref());

    // Tutorial: the first task.
    SceneObject& tut = rect(overlay, "FirstTutorial", {0, -420}, {820, 170}, {0.5f, 1});
    panel(tut, Palette::ink.withAlpha(0.88f), Palette::ink.withAlpha(0.88f), 40, true);
    label(rect(tut, "Text", {0, 0}, {760, 140}), "Tap the golden button to start your first task!", 44,
          Palette::cream, TextAnchor::MiddleCenter, "Quicksand-Medium")
        .wrap = true;
    // The hint asks for a tap on a task button, so it must not catch that tap itself when it lies
    // over one.
    tut.getComponent<Image>()->raycastTarget = false;
    tut.setActive(false);
    gm.first_tutorial_panel = tut.ref();
    gm.tutorial_panels.push_back(tut.ref());

    // Popups.
    SceneObject* card = nullptr;
    // `card` is reused by each popup in turn, so everything meant for this card has to be added
    // before the next storyPopup() call overwrites it.
    SceneObject& money =
        storyPopup(overlay, "PlayForMoney", {880, 820}, "Not enough keys",
                   "Win a word level to earn a key, then come back to finish the task.", card);
    // Raised from the default of 40 because the buy button takes the middle of this card, from -60
    // to 60.
    card->find("Body")->rectTransform()->anchoredPosition = {0, 160};
    // Coins buy keys too, one per tap.
    sh.buy_key_button = &button(*card, "BuyKeyButton",
                                "Buy a key for " + CounterText::grouped(Economy::current().keyPriceCoins) + " coins",
                                {0, 0}, {640, 120}, Palette::teal, Palette::tealDark, [&sh] { sh.buy_key_for_coins(); });
    button(*card, "PlayButton", "Play a level", {0, -150}, {520, 130}, Palette::coral, Palette::coralDark,
           [&dd] { dd.go_and_play(); });
    SceneObject* moneyPtr = &money;
    // Later puts the task back as it was before it was picked: the drag panel closes too.
    button(*card, "CloseButton", "Later", {0, -285}, {300, 90}, Palette::inkSoft, Palette::ink,
           [moneyPtr, &sh] {
               moneyPtr->setActive(false);
               sh.story_and_level_check();
           });
    sh.play_for_money = money.ref();
    // Kept so that the handler can change the message as well as show the popup.
    sh.play_for_money_text = card->find("Body")->getComponent<Text>();

    // What keys are, before the first task that costs one.
    SceneObject& keyIntro = storyPopup(overlay, "KeyIntro", {880, 820}, "Keys",
                                       "Keys pay for the tasks in your rooms. Win a word level to earn a "
                                       "key, then spend your keys here to renovate.",
                                       card);
    picture(*card, "KeyIcon", {0, 165}, {130, 130}, StoryPictures::key(tex), Color::white());
    // Lowered to make room for the icon: the text now covers -130 to 90, and the icon starts at
    // 100.
    card->find("Body")->rectTransform()->anchoredPosition = {0, -20};
    button(*card, "BackButton", "Back to the room", {0, -285}, {520, 120}, Palette::teal, Palette::tealDark,
           [&dd] { dd.close_key_introduction(); });
    dd.KeyIntroduciton = keyIntro.ref();
    gm.tap_blockers.push_back(money.ref());
    gm.tap_blockers.push_back(keyIntro.ref());

    SceneObject& settings =
        storyPopup(overlay, "Settings", {820, 760}, "Settings",
                   "Drag on the room to look around. Tap a piece of furniture to change it.", card);
    card->find("Body")->rectTransform()->anchoredPosition = {0, 130};
    SoundSettings& sound = card->addComponent<SoundSettings>();
    for (int i = 0; i < 2; ++i) {
        // The first pass makes the sound switch on the left, the second the music switch on the
        // right. The callback copies this flag, since the loop variable is gone by the time of a
        // tap.
        const bool music = i == 1;
        Button& t = button(*card, music ? "MusicButton" : "SoundButton", music ? "Music" : "Sound",
                           {music ? 170.0f : -170.0f, -60}, {300, 110}, Palette::gold, Color::rgb(0xd9903a),
                           [&sound, music] { music ? sound.MusicOnOff() : sound.SoundOnOff(); });
        // A small "off" tag on the button's corner while that switch is off.
        SceneObject& off = rect(t.object(), music ? "MusicOnOff" : "SoundOnOff", {118, 44}, {104, 56});
        Image& tag = panel(off, Palette::ink, Palette::ink, 28, false);
        tag.raycastTarget = false;
        tag.border = Image::Border{Palette::white, 4};
        label(fill(off, "Off"), "off", 34, Palette::cream).raycastTarget = false;
        // SoundSettings is given no reference to these tags here, so look there before renaming
        // "SoundOnOff" or "MusicOnOff".
        off.setActive(false);
    }
    button(*card, "CloseButton", "Close", {0, -250}, {320, 110}, Palette::teal, Palette::tealDark,
           [&gm] { gm.setting_panel_close(); });
    gm.settings_panel = settings.ref();
    gm.tap_blockers.push_back(settings.ref());

    // Closing sequence.
    SceneObject& closingCanvas = canvas(scene, "Closing", 10);
    SceneObject& first = storyPopup(closingCanvas, "AnimLastCanvas", {880, 620}, "All done!",
                                    "Every task in " + d.title + " is finished. Switch on the lights?", card);
    // Takes away the usual dimming, so the finished room stays fully visible behind the question.
    first.getComponent<Image>()->color = Color{0, 0, 0, 0};
    SceneObject& seq = fill(closingCanvas, "ClosingSequence");
    // Its Manager and Anim are filled in further down, once the animator exists; the button only
    // needs the reference now, because no tap can come before this function returns.
    LastAnimation& hooks = seq.addComponent<LastAnimation>();
    button(*card, "LightsButton", "Lights on", {0, -190}, {420, 130}, Palette::gold, Color::rgb(0xd9903a),
           [&hooks] { hooks.PlayLastAnim(); });
    // The closing clips address this object by the path "Confetti" below the sequence object, so
    // its name and parent must stay in step with closingController().
    SceneObject& confetti = rect(seq, "Confetti", {0, 0}, {1080, 10}, {0.5f, 1});
    ParticleSystem& conf = confetti.addComponent<ParticleSystem>();
    // At 120 pieces a second, each living 2.5 to 4 s, a steady shower holds between 300 and 480
    // pieces at once.
    conf.settings.rate = 120;
    conf.settings.lifetimeMin = 2.5f;
    conf.settings.lifetimeMax = 4;
    conf.settings.speedMin = 150;
    conf.settings.speedMax = 420;
    conf.settings.direction = {0, -1};
    conf.settings.coneDeg = 35;
    // Half the emitter's width of 1080, so pieces start along the whole top edge and not from one
    // point.
    conf.settings.spawnRadius = 540;
    conf.settings.gravity = {0, -160};
    conf.settings.sizeStart = 26;
    conf.settings.sizeEnd = 18;
    conf.settings.spinMin = -240;
    conf.settings.spinMax = 240;
    conf.settings.colorStart = Palette::coral;
    conf.settings.colorEnd = Palette::gold;
    conf.settings.additive = false;
    conf.texture.clear();
    confetti.setActive(false);
    Animator& anim = seq.addComponent<Animator>(closingController(room.camera->ref()));
    // Stays off until the closing scene is asked for, so the camera sweep cannot begin while the
    // room is still being worked on. The handler, `gm` and the hooks all hold this same animator.
    anim.setEnabled(false);
    hooks.Manager = &sh;
    hooks.Anim = &anim;
    sh.AnimLast = &anim;
    gm.closing_animator = &anim;
    first.setActive(false);
    sh.AnimLastCanvas = first.ref();
    gm.tap_blockers.push_back(first.ref());

    SceneObject& second = rect(closingCanvas, "AnimLast2Canvas", {0, -330}, {900, 300}, {0.5f, 1});
    panel(second, Palette::coral, Palette::coralDark, 60, true).border = Image::Border{Palette::white, 8};
    label(rect(second, "Title", {0, 40}, {840, 130}), d.finished_text, 80, Palette::white,
          TextAnchor::MiddleCenter, "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -5}};
    label(rect(second, "Sub", {0, -80}, {840, 70}), "Room finished", 44, Palette::cream);
    // Only the panel's background image is taken out of hit testing; the banner as a whole is
    // still listed in `tap_blockers` below.
    second.getComponent<Image>()->raycastTarget = false;
    second.setActive(false);
    sh.AnimLast2Canvas = second.ref();
    gm.tap_blockers.push_back(second.ref());

    // Only a room whose data carries a house ending gets the final card. Both branches fill the
    // same handler field, so the closing scene shows its last popup without knowing which kind it
    // is.
    if (d.house_end) {
        sh.MoveLocationPopup = houseEnding(closingCanvas, *d.house_end, dd).ref();
    } else {
        SceneObject& move =
            storyPopup(closingCanvas, "MoveLocationPopup", {880, 620}, "What's next?",
                       "A new room is waiting on the map. Ready for the next makeover?", card);
        button(*card, "MoveButton", "Next room", {0, -190}, {440, 130}, Palette::coral, Palette::coralDark,
               [&dd] { dd.MovetonextLocation(); });
        sh.MoveLocationPopup = move.ref();
    }
    // Has to follow both branches, because the reference is set only there.
    gm.tap_blockers.push_back(sh.MoveLocationPopup);
    (void)story;
}
