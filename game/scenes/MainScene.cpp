/*
 * Builds the level selection screen as one canvas tree and wires its buttons to a
 * LevelSelectManager. The manager and the MenuManager sit on the canvas root and are created
 * before the menus, because the menu builders capture the manager by reference and some store
 * pointers to their widgets in it. A LevelsParser gets builder functions for tabs, titles and
 * tiles, while the two scroll lists start empty. Much of the wiring goes by child name or child
 * order, so renaming or reordering objects can break clips and lookups elsewhere.
 */
#include "game/scenes/MainScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiProperties.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/levels/LevelSelectManager.h"
#include "game/levels/LevelsParser.h"
#include "game/levels/WorldLevelScript.h"
#include "game/play/GlobalVariables.h"
#include "game/scenes/MainSceneIcons.h"
#include "game/scenes/ShellObjects.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BalanceText.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuAnimations.h"
#include "game/shell/MenuManager.h"
#include "game/shell/ScreenChanger.h"

using namespace wn;
using namespace UiKit;

namespace {

constexpr Color kMint = Color::rgb(0xdff5ef);
constexpr Color kMintShade = Color::rgb(0xb9e6dc);
// Shared width of the headers and lists. Tabs and titles use 40 less, which gives 920, the same
// width as a row of three level tiles.
constexpr float kListWidth = 960;

// The cover that hides every switch of the screen: it fades in over the
// screen ("LoadingArrive") and away again ("LoadingDepart").
std::shared_ptr<const AnimatorController> coverController() {
    // The three clips drive the Cover object made in loadingCover: the alpha tracks need its
    // CanvasGroup, and the scale track finds its target by the child name "Logo".
    auto c = std::make_shared<AnimatorController>("SelectionCover");
    AnimationClip idle("Idle", 0.01f);
    idle.addCustomTrack("", ui::alphaSetter()).key(0, 0);
    // The cover is opaque at 0.3 s, and the last 0.1 s only lets the logo settle from 1.05 back to
    // 1. A scene switch started before 0.3 s would still show the old screen through it.
    AnimationClip arrive("LoadingArrive", 0.4f);
    arrive.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.3f, 1, Interpolation::EaseInOut);
    arrive.addTrack("Logo", AnimatedProperty::ScaleUniform)
        .key(0, 0.8f)
        .key(0.3f, 1.05f, Interpolation::EaseInOut)
        .key(0.4f, 1, Interpolation::EaseInOut);
    AnimationClip depart("LoadingDepart", 0.6f);
    // The first two keys hold the cover opaque for 0.15 s before the fade, which then takes the
    // remaining 0.45 s.
    depart.addCustomTrack("", ui::alphaSetter())
        .key(0, 1)
        .key(0.15f, 1)
        .key(0.6f, 0, Interpolation::EaseInOut);
    c->addState("Idle", std::move(idle));
    c->addState("LoadingArrive", std::move(arrive));
    c->addState("LoadingDepart", std::move(depart));
    return c;
}

// The tint multiplies the sprite. Most icons are painted as white shapes and take their colour
// from here, while the coin carries its own colours and is passed white. Raycasts are off so that
// a press on the picture reaches the button beneath it.
Image& icon(SceneObject& parent, const std::string& name, const char* sprite, Vec2 pos, float size,
            Color tint, Vec2 anchor = {0.5f, 0.5f}) {
    SceneObject& o = rect(parent, name, pos, {size, size}, anchor);
    Image& img = o.addComponent<Image>();
    img.setSprite(sprite);
    img.preserveAspect = true;
    img.color = tint;
    img.raycastTarget = false;
    return img;
}

// A round button with a picture on it.
Button& roundButton(SceneObject& parent, const std::string& name, const char* sprite, Vec2 pos, Vec2 anchor,
                    Color face, Color lip, std::function<void()> onClick) {
    SceneObject& b = rect(parent, name, pos, {130, 130}, anchor);
    Image& img = panel(b, face, face, 65, true);
    img.shape = Image::Shape::Circle;
    img.border = Image::Border{lip, 6};
    icon(b, "Icon", sprite, {0, 0}, 66, Palette::white);
    Button& btn = b.addComponent<Button>();
    btn.onClick.addListener(std::move(onClick));
    return btn;
}

// An inactive menu is still built in full, so its buttons and lists exist and can be wired before
// it is first shown. The CanvasGroup lets the menu be faded as a whole.
SceneObject& menuObject(SceneObject& parent, const std::string& name, bool active) {
    SceneObject& m = fill(parent, name);
    m.addComponent<CanvasGroup>();
    m.addComponent<Animator>(MenuAnimations::menu());
    m.addComponent<Menu>();
    m.setActive(active);
    return m;
}

// A header under the top bar: back (and home) buttons around a title.
void header(SceneObject& menu, const std::string& title, LevelSelectManager& lsm, bool withHome) {
    // The position is measured from the top edge of the menu. The click handlers keep a reference
    // to the manager, which holds because the header hangs below the same root object that carries
    // it.
    SceneObject& h = rect(menu, "Header", {0, -330}, {kListWidth, 150}, {0.5f, 1});
    label(rect(h, "Title", {0, 0}, {620, 130}), title, 84, Palette::cream, TextAnchor::MiddleCenter,
          "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -6}};
    roundButton(h, "BackButton", MainSceneIcons::back, {75, 0}, {0, 0.5f}, Palette::teal, Palette::tealDark,
                [&lsm] { lsm.BackButtonPressed(); });
    if (withHome)
        roundButton(h, "HomeButton", MainSceneIcons::home, {-75, 0}, {1, 0.5f}, Palette::coral,
                    Palette::coralDark, [&lsm] { lsm.HomeButtonPressed(); });
}

// A vertical scroll view named `holderName` > "<viewportName>" > "Content".
SceneObject& scrollList(SceneObject& menu, const std::string& holderName, const std::string& viewportName) {
    SceneObject& holder = menu.addChild(holderName, true);
    RectTransform* rt = holder.rectTransform();
    rt->anchorMin = {0.5f, 0};
    rt->anchorMax = {0.5f, 1};
    // The holder stretches with the screen height, and these offsets keep it clear of the header.
    // With a centred pivot the top edge lies 230 + 210 = 440 below the top of the screen and the
    // bottom edge 230 - 210 = 20 above its end.
    rt->sizeDelta = {kListWidth + 40, -460};
    rt->anchoredPosition = {0, -210};
    ScrollRect& scroll = holder.addComponent<ScrollRect>();
    scroll.horizontal = false;
    SceneObject& viewport = fill(holder, viewportName);
    viewport.addComponent<RectMask2D>();
    Image& hit = viewport.addComponent<Image>();
    hit.color = Color{1, 1, 1, 0}; // catches drags between the items
    SceneObject& content = viewport.addChild("Content", true);
    RectTransform* c = content.rectTransform();
    // Anchors and pivot on the top edge make the content grow downwards as items are added, so the
    // first item stays at the top.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, 0};
    // The height comes from the preferred size of a layout group that the caller must add to the
    // returned content. The fitter has nothing to measure until then.
    ContentSizeFitter& fit = content.addComponent<ContentSizeFitter>();
    fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.setViewport(&viewport);
    scroll.setContent(&content);
    return content;
}

// Child 1 of every tab and tile: the whole item is its press area.
WorldLevelScript& pressArea(SceneObject& item, Graphic& face, bool world) {
    // Must be called after the item's AnimationHolder has been added, since that order is what
    // makes this area child 1. It covers the whole item and lies over the visible parts, so it
    // receives the press.
    SceneObject& area = fill(item, "Button");
    Image& hit = area.addComponent<Image>();
    hit.color = Color{1, 1, 1, 0};
    Button& b = area.addComponent<Button>();
    // The area itself is transparent, so the button's press feedback is directed to the visible
    // face instead.
    b.setTargetGraphic(&face);
    WorldLevelScript& s = area.addComponent<WorldLevelScript>();
    if (world)
        b.onClick.addListener([&s] { s.WorldSelected(); });
    else
        b.onClick.addListener([&s] { s.LevelSelected(); });
    return s;
}

// Builder for the parser's world tab template. Both texts start empty, the star count too, and the
// check badge is hidden, so a fresh tab claims no progress until it is filled in.
SceneObject& worldTab(SceneObject& parent) {
    SceneObject& tab = rect(parent, "WorldTab", {0, 0}, {kListWidth - 40, 190});
    tab.addComponent<LayoutElement>().preferredHeight = 190;
    tab.addComponent<CanvasGroup>();
    SceneObject& holder = fill(tab, "AnimationHolder");
    Image& face = panel(holder, Palette::cream, Palette::creamShade, 44, true);
    face.border = Image::Border{Palette::white, 5};
    SceneObject& emblem = rect(holder, "Emblem", {95, 0}, {124, 124}, {0, 0.5f});
    Image& e = panel(emblem, Palette::teal, Palette::tealDark, 65, false);
    e.shape = Image::Shape::Circle;
    icon(emblem, "Star", MainSceneIcons::star, {0, 0}, 72, Palette::gold);
    label(rect(holder, "WorldName", {440, 26}, {500, 80}, {0, 0.5f}), "", 56, Palette::ink,
          TextAnchor::MiddleLeft);
    label(rect(holder, "LetterNumberText", {440, -38}, {500, 56}, {0, 0.5f}), "", 36, Palette::inkSoft,
          TextAnchor::MiddleLeft, "Quicksand-Medium");
    SceneObject& stars = rect(holder, "StarPill", {-130, 0}, {180, 84}, {1, 0.5f});
    panel(stars, Palette::ink.withAlpha(0.1f), Palette::ink.withAlpha(0.1f), 42, false);
    icon(stars, "StarIcon", MainSceneIcons::star, {-46, 0}, 52, Palette::gold);
    // The number is a sibling of the pill, not its child, and is placed by hand to fall inside it.
    // The pill spans 220 to 40 from the right edge and the number 155 to 45, so moving one means
    // moving the other.
    label(rect(holder, "StarNumber", {-100, 0}, {110, 70}, {1, 0.5f}), "", 44, Palette::ink);
    SceneObject& badge = rect(holder, "BadgeImage", {-22, -22}, {76, 76}, {1, 1});
    Image& b = panel(badge, Palette::teal, Palette::teal, 38, true);
    b.shape = Image::Shape::Circle;
    b.border = Image::Border{Palette::white, 5};
    icon(badge, "Check", MainSceneIcons::check, {0, 0}, 44, Palette::white);
    badge.setActive(false);
    pressArea(tab, face, true);
    return tab;
}

// One builder serves both lists and picks its layout from the parent. The parent's layout group
// must therefore be in place before a title is made, or a title meant for the grid is set up as a
// list row.
SceneObject& listTitle(SceneObject& parent) {
    SceneObject& t = rect(parent, "ListTitle", {0, 0}, {kListWidth - 40, 130});
    if (parent.getComponent<GridLayoutGroup>()) {
        // Above the grid of tiles, in the room its padding leaves.
        LayoutElement& le = t.addComponent<LayoutElement>();
        // Otherwise the grid would treat the title as a tile, force it into a 280 by 250 cell and
        // push the first level one place along.
        le.ignoreLayout = true;
        RectTransform* rt = t.rectTransform();
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        // With a centred pivot the 130 high title spans 15 to 145 below the top of the content,
        // inside the 170 of top padding that build gives the grid.
        rt->anchoredPosition = {0, -80};
    } else {
        // In the vertical world list the title is an ordinary row and reserves its own height.
        t.addComponent<LayoutElement>().preferredHeight = 130;
    }
    SceneObject& w = fill(t, "WorldTitle");
    SceneObject& holder = fill(w, "TitleHolder");
    label(holder, "", 72, Palette::cream, TextAnchor::MiddleCenter, "lobster").shadow =
        Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -5}};
    SceneObject& done = rect(holder, "WorldCompletedHolder", {-20, 0}, {150, 60}, {1, 0.5f});
    panel(done, Palette::gold, Palette::gold, 30, false);
    label(fill(done, "Label"), "Done", 34, Palette::ink);
    done.setActive(false);
    return t;
}

// The size equals the grid's cell size in build; the grid imposes its own cells, so change both
// together. The face sits on LevelBg inside the AnimationHolder, and the press area follows as the
// second child.
SceneObject& levelTile(SceneObject& parent) {
    SceneObject& tile = rect(parent, "LevelTile", {0, 0}, {280, 250});
    tile.addComponent<CanvasGroup>();
    SceneObject& holder = fill(tile, "AnimationHolder");
    SceneObject& bg = fill(holder, "LevelBg");
    Image& face = panel(bg, Palette::cream, Palette::creamShade, 44, true);
    face.border = Image::Border{Palette::coral, 7};
    label(rect(holder, "LevelNumberName", {0, 52}, {250, 70}), "", 46, Palette::ink);
    icon(holder, "PlayButton", MainSceneIcons::play, {0, -46}, 92, Palette::coral);
    pressArea(tile, face, false);
    return tile;
}

// The template keys are fields of the parser, so it has to exist first. What is registered are the
// builder functions, not finished objects. Without resources the screen is still built, but no
// template is available to fill the lists.
void registerTemplates(Scene& scene, LevelsParser& parser) {
    Resources* res = scene.context().resources;
    if (!res) return;
    res->registerTemplate(parser.worldTabTemplate, worldTab);
    res->registerTemplate(parser.levelTileTemplate, levelTile);
    res->registerTemplate(parser.titleTemplate, listTitle);
}

} // namespace

// The looks a finished level takes: a mint tile and a replay arrow. They
// hang under the parser, so they stay with it when it outlives the screen.
void MainScene::addParserLooks(SceneObject& holder, LevelsParser& parser) {
    SceneObject& complete = holder.addChild("CompleteLevelLook", true);
    // Corner radius 44 and border width 7 match the face in levelTile, so a finished tile differs
    // in colour but not in outline.
    Image& c = panel(complete, kMint, kMintShade, 44, true);
    c.border = Image::Border{Palette::teal, 7};
    // Kept inactive because the look is a source for other tiles and must not be drawn itself. The
    // same goes for the replay look below.
    complete.setActive(false);
    parser.completLevelImage = complete.ref();
    SceneObject& replay = holder.addChild("ReplayLook", true);
    Image& r = replay.addComponent<Image>();
    r.setSprite(MainSceneIcons::replay);
    r.color = Palette::tealDark;
    replay.setActive(false);
    parser.replayImage = replay.ref();
}

namespace {

void topBar(SceneObject& root, LevelSelectManager& lsm) {
    SceneObject& bar = rect(root, "TopBar", {0, -120}, {0, 130}, {0.5f, 1});
    RectTransform* rt = bar.rectTransform();
    // Replaces the single top anchor with one that spans the full width. The size is now relative
    // to the parent: -60 leaves 30 free on each side, so a root 1080 wide gives a bar of 1020.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-60, 130};

    SceneObject& coins = rect(bar, "Coins", {150, 0}, {260, 100}, {0, 0.5f});
    panel(coins, Palette::ink.withAlpha(0.35f), Palette::ink.withAlpha(0.35f), 50, false);
    icon(coins, "CoinIcon", MainSceneIcons::coin, {-80, 0}, 84, Palette::white);
    // The coin text is bound to the wallet counter directly, unlike the level and star texts
    // below, which are handed to the manager.
    BalanceText::attach(label(rect(coins, "CoinsText", {40, 0}, {160, 80}), "0", 50, Palette::cream,
                              TextAnchor::MiddleCenter),
                        WalletCounter::Coins);

    // The player's level, stars and the bar of the worlds reached so far.
    SceneObject& stars = rect(bar, "StarBar", {20, 0}, {440, 100});
    panel(stars, Palette::ink.withAlpha(0.35f), Palette::ink.withAlpha(0.35f), 50, false);
    SceneObject& level = rect(stars, "LevelBadge", {-200, 0}, {116, 116});
    Image& lb = panel(level, Palette::coral, Palette::coralDark, 58, true);
    lb.shape = Image::Shape::Circle;
    lb.border = Image::Border{Palette::white, 6};
    lsm.levelText = &label(fill(level, "LevelText"), "1", 50, Palette::white);
    icon(stars, "StarIcon", MainSceneIcons::star, {-110, 0}, 58, Palette::gold);
    lsm.starNumberText = &label(rect(stars, "StarNumberText", {-22, 0}, {110, 60}), "0", 42, Palette::cream,
                                TextAnchor::MiddleLeft);
    SceneObject& track = rect(stars, "BarTrack", {125, 0}, {160, 28});
    panel(track, Palette::ink.withAlpha(0.55f), Palette::ink.withAlpha(0.55f), 14, false);
    SceneObject& fillObj = fill(track, "BarFill");
    Image& f = panel(fillObj, Palette::gold, Palette::gold, 14, false);
    // A filled image is cut off by its fill amount instead of being resized, so the rounded track
    // keeps its size. An amount of 0.25 shows the left 40 of the 160 wide bar. It starts empty
    // until the manager sets it.
    f.type = Image::Type::Filled;
    f.fillMethod = FillMethod::Horizontal;
    f.fillOrigin = FillOrigin::Left;
    f.setFillAmount(0);
    lsm.levelBarImage = &f;

    SceneObject& sound = rect(bar, "SoundButton", {-70, 0}, {110, 110}, {1, 0.5f});
    Image& s = panel(sound, Palette::cream, Palette::creamShade, 55, true);
    s.shape = Image::Shape::Circle;
    icon(sound, "Icon", MainSceneIcons::sound, {0, 0}, 62, Palette::ink);
    // A thin stroke, turned by 45 degrees and laid over the icon, marks sound as off. It ignores
    // raycasts so that it cannot take the press from the button, and it stays hidden until the
    // manager shows it.
    SceneObject& off = rect(sound, "SoundOff", {0, 0}, {96, 12});
    panel(off, Palette::coralDark, Palette::coralDark, 6, false).raycastTarget = false;
    off.transform().setLocalEulerAngles({0, 0, 45});
    off.setActive(false);
    lsm.soundOffImageHolder = &off;
    sound.addComponent<Button>().onClick.addListener([&lsm] { lsm.ToggleSound(); });
}

void mainMenuContent(SceneObject& menu, LevelSelectManager& lsm) {
    label(rect(menu, "Title", {0, 430}, {1000, 220}), "Wordnest", 180, Palette::cream,
          TextAnchor::MiddleCenter, "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -9}};
    label(rect(menu, "Subtitle", {0, 300}, {900, 70}), "Connect the letters, find every word", 44,
          Palette::creamShade, TextAnchor::MiddleCenter, "Quicksand-Medium");
    SceneObject& row = rect(menu, "Tiles", {0, 60}, {760, 170});
    const char* letters[] = {"W", "O", "R", "D"};
    for (int i = 0; i < 4; ++i) {
        // The tiles stand at x = -270, -90, 90 and 270, a step of 180 that leaves 20 between tiles
        // 160 wide. Even ones sit 14 low and tilt by -4 degrees, odd ones sit 14 high and tilt by
        // 4.
        SceneObject& t = rect(row, std::string("Tile") + letters[i],
                              {-270.0f + 180.0f * float(i), i % 2 ? 14.0f : -14.0f}, {160, 160});
        Image& img = panel(t, Palette::cream, Palette::creamShade, 36, true);
        img.border = Image::Border{Palette::white, 5};
        label(fill(t, "Letter"), letters[i], 96, Palette::ink);
        t.transform().setLocalEulerAngles({0, 0, i % 2 ? 4.0f : -4.0f});
    }
    Button& play = button(menu, "PlayButton", "Play", {0, -240}, {560, 170}, Palette::coral,
                          Palette::coralDark, [&lsm] { lsm.ShowWorldSelectMenu(); });
    // Relies on button() creating a child named "Label" that carries a Text. The other label
    // overrides in this file depend on the same name.
    play.object().find("Label")->getComponent<Text>()->font = "lobster";
    // The selection screen is one step from the home screen.
    ScreenChanger& changer = menu.addChild("ScreenChanger").addComponent<ScreenChanger>();
    // This button leaves for the "Menu" scene through the changer, whereas the HomeButton in a
    // header calls the manager. The handler refers to the changer by reference, and both hang
    // under the same menu.
    button(menu, "HomeButton", "Home", {0, -440}, {400, 130}, Palette::teal, Palette::tealDark,
           [&changer] { changer.LoadScene("Menu"); });
    // Anchored to the bottom edge, so it keeps its distance of 150 from there on tall screens.
    // Pressing it only asks; the reset itself is called from the popup's Yes button.
    Button& reset =
        button(menu, "ResetButton", "Reset progress", {0, 150}, {460, 100}, Palette::ink.withAlpha(0.35f),
               Palette::ink.withAlpha(0.2f), [&lsm] { lsm.AskReset(); }, {0.5f, 0});
    reset.object().find("Label")->getComponent<Text>()->fontSize = 38;
}

// The content goes into the popup's "AnimationHolder" child, which popup() has to provide, so that
// text and buttons move together with the card.
SceneObject& resetPopup(SceneObject& popups, LevelSelectManager& lsm) {
    SceneObject& p = popup(popups, "ResetConfirm", {880, 700});
    SceneObject& card = *p.find("AnimationHolder");
    label(rect(card, "Header", {0, 230}, {780, 120}), "Start over?", 92, Palette::coralDark,
          TextAnchor::MiddleCenter, "lobster");
    Text& body =
        label(rect(card, "Body", {0, 50}, {760, 200}),
              "All your levels, stars and coins will be deleted. This cannot be undone.", 44, Palette::ink);
    body.wrap = true;
    button(card, "Yes", "Reset", {-200, -225}, {360, 130}, Palette::coral, Palette::coralDark,
           [&lsm] { lsm.ResetBTnClicked(); });
    Button& no = button(card, "No", "Keep playing", {200, -225}, {360, 130}, Palette::teal, Palette::tealDark,
                        [&lsm] { lsm.CancelReset(); });
    Text& noLabel = *no.object().find("Label")->getComponent<Text>();
    // A smaller font without wrapping keeps the longer "Keep playing" on one line of its 360 wide
    // button.
    noLabel.fontSize = 46;
    noLabel.wrap = false;
    return p;
}

// Two nested objects split the work: the outer holder is switched on and off by the manager, while
// the inner Cover carries the CanvasGroup and the Animator. The group fades the background and the
// logo as one.
SceneObject& loadingCover(SceneObject& root) {
    SceneObject& holder = fill(root, "LoadingHolder");
    SceneObject& cover = fill(holder, "Cover");
    cover.addComponent<CanvasGroup>();
    panel(cover, Palette::skyTop, Color::rgb(0x8a4a78), 0, false);
    SceneObject& logo = rect(cover, "Logo", {0, 60}, {900, 400});
    label(rect(logo, "Title", {0, 40}, {900, 220}), "Wordnest", 170, Palette::cream, TextAnchor::MiddleCenter,
          "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -8}};
    label(rect(logo, "Loading", {0, -120}, {600, 70}), "Loading...", 48, Palette::creamShade);
    cover.addComponent<Animator>(coverController());
    holder.setActive(false);
    return holder;
}

} // namespace

void MainScene::build(Scene& scene) {
    ShellObjects::build(scene);
    // The icons are generated before any widget is made, since the widgets below refer to them by
    // sprite name.
    MainSceneIcons::generate(scene.context().textures);

    // The parser gets an object of its own outside the canvas, because it can outlive this screen.
    // Its looks and templates are set up before the canvas is built.
    SceneObject& parserHolder = scene.createObject("LevelsParser");
    LevelsParser& parser = parserHolder.addComponent<LevelsParser>();
    addParserLooks(parserHolder, parser);
    registerTemplates(scene, parser);
    scene.createObject("GlobalVariables").addComponent<GlobalVariables>();

    SceneObject& root = canvas(scene);
    panel(fill(root, "Background"), Palette::skyTop, Palette::skyBottom, 0, false).raycastTarget = false;

    MenuManager& mm = root.addComponent<MenuManager>();
    LevelSelectManager& lsm = root.addComponent<LevelSelectManager>();
    lsm.menuManager = &mm;
    lsm.sceneLevelsParser = &parser;

    // The order in which children are added to the root is also their stacking order: background,
    // menus, top bar, popups, loading cover, click blocker. Moving the cover earlier would leave
    // the top bar or a popup visible during a switch.
    SceneObject& menus = fill(root, "Menus");
    SceneObject& main = menuObject(menus, "MainMenu", true);
    SceneObject& worlds = menuObject(menus, "WorldSelectMenu", false);
    SceneObject& levels = menuObject(menus, "LevelSelectMenu", false);
    // Must name the one menu created active above, so that the manager's idea of the current menu
    // agrees with what is on screen.
    mm.currentMenu = main.getComponent<Menu>();
    lsm.mainMenu = &main;
    lsm.worldSelectMenu = &worlds;
    lsm.levelSelectMenu = &levels;
    mainMenuContent(main, lsm);

    header(worlds, "Worlds", lsm, false);
    SceneObject& worldList = scrollList(worlds, "WorldsHolder", "Worlds");
    VerticalLayoutGroup& wl = worldList.addComponent<VerticalLayoutGroup>();
    wl.spacing = 26;
    wl.padding = Padding{20, 20, 20, 60};
    wl.childAlignment = TextAnchor::UpperCenter;
    // Tabs keep the 920 width they are built with. With height expansion off as well, a short list
    // stays packed at the top with gaps of 26 instead of being spread out.
    wl.childControlWidth = false;
    wl.childForceExpandWidth = false;
    wl.childForceExpandHeight = false;

    header(levels, "Levels", lsm, true);
    SceneObject& levelList = scrollList(levels, "LevelsHolder", "Levels");
    GridLayoutGroup& grid = levelList.addComponent<GridLayoutGroup>();
    // Three columns of 280 with two gaps of 40 make 920, which fits the 1000 wide holder. The 170
    // of top padding is the room that listTitle uses, so the two values belong together.
    grid.cellSize = {280, 250};
    grid.spacing = {40, 36};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.childAlignment = TextAnchor::UpperCenter;
    grid.padding = Padding{0, 0, 170, 60};

    topBar(root, lsm);
    SceneObject& popups = fill(root, "PopUps");
    lsm.resetConfirmPopup = &resetPopup(popups, lsm);
    lsm.loadingHolder = &loadingCover(root);
    // Added last so that it lies above everything else, the loading cover included. While active,
    // this invisible image takes the presses meant for the widgets below; it starts inactive so
    // that the screen responds.
    SceneObject& blocker = fill(root, "ClicksBlocker");
    blocker.addComponent<Image>().color = Color{0, 0, 0, 0};
    blocker.setActive(false);
    lsm.clicksBlocker = &blocker;
}
