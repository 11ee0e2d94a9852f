/*
 * Builds the home screen in one pass: the main menu, the hidden location map, the opening story,
 * the popups and the daily reward, stacked as layers under one canvas. The builders create objects
 * and store pointers to them in two components, Menu_Animations_UI on the main menu and
 * LevelSelection on the map, which button presses are then sent to. Order matters: the map is
 * filled before its coin counter and scroll view are used, and layers created later lie over
 * earlier ones. MenuScene::build runs the whole sequence and ends with the banner and the back
 * key, which look up objects made before them.
 */
#include "game/scenes/MenuScene.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/BannerSettings.h"
#include "game/ads/UnitAdScript.h"
#include "game/core/Economy.h"
#include "game/core/Wallet.h"
#include "game/engagement/DailyRewards.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GlobalVariables.h"
#include "game/remote/GameSettings.h"
#include "game/scenes/LocationScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MainSceneIcons.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/MenuSceneParts.h"
#include "game/scenes/RoomProgressUi.h"
#include "game/scenes/ScreenBackKey.h"
#include "game/scenes/ShellObjects.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BackKey.h"
#include "game/shell/BalanceText.h"
#include "game/shell/ScreenChanger.h"
#include "game/story/LevelSelection.h"
#include "game/story/LocationMap.h"
#include "game/story/Menu_Animations_UI.h"
#include "game/story/RoomProgressBar.h"

using namespace wn;
using namespace UiKit;

namespace {

// Distances down the map, in canvas units. Card n starts at kTop + (n - 1) * kPitch, so card 1
// covers 520 to 1100 and card 2 starts at 1140; kPitch - kCardH = 40 is the gap the path dots sit
// in.
constexpr float kCardW = 940, kCardH = 580, kPitch = 620, kTop = 520;
// Set by hand, not worked out from the cards. The lowest card ends at 520 + 5 * 620 + 660 + 840 =
// 5120, so this must stay above that or the list could not scroll to its end; raise it when adding
// a card.
constexpr float kContentH = 6240;
constexpr Color kMapTop = Color::rgb(0x7fc4e8);
constexpr Color kMapBottom = Color::rgb(0xfce3c4);

// Takes no taps, so a press on the icon reaches the button under it. The tint colours the white
// icons, and the aspect is kept inside a square of the given size.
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

// Makes a white rounded frame with the texture inset in it and returns the inner Image, not the
// frame. The inset is 0.3 of the radius on each side: 880 x 380 with radius 44 leaves 853.6 x
// 353.6. Neither part takes taps, so a caller that wants a tappable picture must turn that on
// again.
Image& picture(SceneObject& parent, const std::string& name, const std::string& texture, Vec2 pos, Vec2 size,
               float radius) {
    SceneObject& frame = rect(parent, name, pos, size);
    Image& back = panel(frame, Palette::white, Palette::white, radius, true);
    back.raycastTarget = false;
    SceneObject& pic = rect(frame, "Picture", {0, 0}, {size.x - radius * 0.6f, size.y - radius * 0.6f});
    pic.addComponent<RectMask2D>();
    Image& img = pic.addComponent<Image>();
    img.setSprite(texture);
    img.raycastTarget = false;
    return img;
}

// Hands the coin counter's text back through `coins`; the caller needs it afterwards to tie it to
// the wallet and to place the daily panel.
void mainMenu(SceneObject& menuObj, Menu_Animations_UI& menu, Text*& coins) {
    SceneObject& bar = rect(menuObj, "TopBar", {0, -120}, {0, 130}, {0.5f, 1});
    // Replaces the point anchor given just above with one stretched along the top edge. The width
    // in sizeDelta then counts relative to the parent, so -60 leaves a margin of 30 on each side.
    bar.rectTransform()->anchorMin = {0, 1};
    bar.rectTransform()->anchorMax = {1, 1};
    bar.rectTransform()->sizeDelta = {-60, 130};
    coins = &MenuSceneParts::coinCounter(bar, "Coins", {160, 0}, {0, 0.5f});
    Button& settings =
        button(bar, "SettingsButton", "Settings", {-150, 0}, {280, 110}, Palette::ink.withAlpha(0.4f),
               Palette::ink.withAlpha(0.25f), [&menu] { menu.OpenSettings(); }, {1, 0.5f});
    // The caption is found by its child name, "Label", which the button helper gives it; the Play
    // button's font is changed the same way.
    settings.object().find("Label")->getComponent<Text>()->fontSize = 42;

    label(rect(menuObj, "Title", {0, 600}, {1000, 230}), "Wordnest", 190, Palette::cream,
          TextAnchor::MiddleCenter, "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -9}};
    label(rect(menuObj, "Tagline", {0, 470}, {960, 70}), "Find the words, bring the old house home", 44,
          Palette::creamShade, TextAnchor::MiddleCenter, "Quicksand-Medium");
    picture(menuObj, "Hero", MenuArt::storyTexture(MenuArt::storyPages), {0, 60}, {720, 720}, 60);

    Button& play = button(menuObj, "PlayButton", "Play", {0, -470}, {600, 180}, Palette::coral,
                          Palette::coralDark, [&menu] { menu.Play_btn(); });
    play.object().find("Label")->getComponent<Text>()->font = "lobster";
    // The ScreenChanger sits on a child of the menu and is held by reference in the button's
    // callback, so it has to live as long as the button.
    SceneObject& changer = menuObj.addChild("ScreenChanger");
    ScreenChanger& sc = changer.addComponent<ScreenChanger>();
    button(menuObj, "LevelsButton", "Levels", {0, -680}, {460, 140}, Palette::teal, Palette::tealDark,
           [&sc] { sc.LoadScene("MainScene"); });
}

// One location card: picture, name and line, its Enter button and, for the
// locations that open later, a lock over it.
struct Card {
    // Set for each card, since the picture itself is a button.
    Button* mapButton = nullptr;
    // Also set for each card, but hidden at first on those that start locked.
    SceneObject* enter = nullptr;
    // Stays null for the first location, which has no lock.
    SceneObject* lock = nullptr;
};

// Makes one card and wires its buttons to `map`. `number` counts from 1 and decides the position,
// the lock's style and the slot for the rule text: card 3 is centred at 520 + 2 * 620 + 290 = 2050
// below the top of the list.
Card locationCard(SceneObject& content, int number, const MapLocation& loc, LevelSelection& map) {
    SceneObject& card =
        rect(content, "Location" + std::to_string(number),
             {0, -(kTop + float(number - 1) * kPitch + kCardH / 2)}, {kCardW, kCardH}, {0.5f, 1});
    Image& face = panel(card, Palette::cream, Palette::creamShade, 56, true);
    face.border = Image::Border{Palette::white, 8};
    Card out;
    // A copy, because `loc` belongs to a list that is gone once the map is built, while the two
    // callbacks below keep the name for as long as the screen lives.
    std::string scene = loc.scene;
    Image& art = picture(card, "Art", MenuArt::textureName(loc.art), {0, 100}, {880, 380}, 44);
    // picture() switched taps off; without this the button added to the same object would have
    // nothing to be hit on.
    art.raycastTarget = true;
    Button& b = art.object().addComponent<Button>();
    // The first room is open from the start. The others begin switched off and are passed on
    // through mapButton.
    b.interactable = number == 1;
    b.onClick.addListener([&map, scene] { map.LoadLevel(scene); });
    out.mapButton = &b;

    SceneObject& badge = rect(card, "Number", {80, -130}, {96, 96}, {0, 1});
    Image& bi = panel(badge, Palette::coral, Palette::coralDark, 48, true);
    bi.shape = Image::Shape::Circle;
    bi.border = Image::Border{Palette::white, 6};
    label(fill(badge, "Label"), std::to_string(number), 52, Palette::white, TextAnchor::MiddleCenter,
          "lobster");

    label(rect(card, "Name", {-150, -168}, {560, 80}), loc.title, 62, Palette::ink, TextAnchor::MiddleLeft,
          "lobster");
    // Tasks done of the room's tasks under its name; a finished room wears a ribbon.
    RoomProgressBar& progress =
        RoomProgressUi::bar(card, {-160, -222}, 420, Palette::ink.withAlpha(0.18f), Palette::inkSoft);
    // Tells the bar which room's tasks to count; it is the same scene name that the card loads.
    progress.scene = scene;
    SceneObject& ribbon = rect(card, "Finished", {-190, -70}, {300, 84}, {1, 1});
    panel(ribbon, Palette::gold, Color::rgb(0xf4a63a), 42, true).border = Image::Border{Palette::white, 5};
    ribbon.getComponent<Image>()->raycastTarget = false;
    label(fill(ribbon, "Label"), "Finished", 46, Palette::ink, TextAnchor::MiddleCenter, "lobster")
        .raycastTarget = false;
    // Hidden at first; the reference stored next lets the progress bar reach the ribbon.
    ribbon.setActive(false);
    progress.finishedMark = ribbon.ref();
    label(rect(card, "Blurb", {-150, -262}, {560, 44}), loc.blurb, 34, Palette::inkSoft,
          TextAnchor::MiddleLeft, "Quicksand-Medium");
    Button& enter = button(card, "EnterButton", "Enter", {300, -210}, {280, 120}, Palette::teal,
                           Palette::tealDark, [&map, scene] { map.LoadLevel(scene); });
    out.enter = &enter.object();
    // The first card is finished here: its Enter button stays visible, and neither a lock nor a
    // rule text is made for it.
    if (number == 1) return out;
    enter.object().setActive(false);

    // The lock covers the card (a tap anywhere explains or offers the unlocking);
    // the picture dims under a padlock and a tag takes the Enter button's place.
    SceneObject& lock = fill(card, number <= 3 ? "LockButton" : "LockedStrip");
    // Fully transparent, yet it gives the lock's button an area as large as the card. The lock is
    // added after the card's other children, so it takes the taps meant for them.
    Image& hit = lock.addComponent<Image>();
    hit.color = Color{1, 1, 1, 0};
    Button& lb = lock.addComponent<Button>();
    lb.onClick.addListener([&map, number] { map.OpenLockedPopup(number); });
    // Centred on the picture and 16 smaller in both directions, so a rim of 8 stays undimmed. It
    // and the padlock take no taps, which leaves them to the lock behind.
    SceneObject& veil = rect(lock, "Veil", {0, 100}, {864, 364});
    panel(veil, Palette::ink.withAlpha(0.5f), Palette::ink.withAlpha(0.62f), 36, false).raycastTarget = false;
    SceneObject& padlock = rect(veil, "Padlock", {0, 20}, {170, 170});
    Image& pi = panel(padlock, Palette::cream, Palette::creamShade, 85, true);
    pi.shape = Image::Shape::Circle;
    pi.raycastTarget = false;
    icon(padlock, "Icon", MainSceneIcons::lock, {0, 0}, 100, Palette::ink);
    // The map fills in what to do now when it opens (LevelSelection::lockRuleText).
    map.lockRules[size_t(number - 1)] = &label(rect(veil, "Rule", {0, -130}, {820, 56}), "", 38,
                                               Palette::cream, TextAnchor::MiddleCenter, "Quicksand-Bold");
    // Same place and size as the Enter button, which is hidden while the lock shows. Change both
    // together.
    SceneObject& tag = rect(lock, "Tag", {300, -210}, {280, 120});
    panel(tag, number <= 3 ? Palette::ink.withAlpha(0.25f) : Palette::gold,
          number <= 3 ? Palette::ink.withAlpha(0.25f) : Color::rgb(0xf4a63a), 40, true)
        .raycastTarget = false;
    // Locations 2 and 3 read "Locked"; 4 and 5 show a coin and a price, in gold, because they are
    // offered for coins.
    if (number <= 3) {
        label(fill(tag, "Label"), "Locked", 46, Palette::ink);
    } else {
        MenuSceneParts::coin(tag, "Coin", {-85, 0}, 62);
        label(rect(tag, "Amount", {30, 0}, {170, 70}), LevelSelection::priceText(), 50, Palette::ink);
    }
    out.lock = &lock;
    return out;
}

// Follows the fifth location: top = 520 + 3100 + 20 = 3640, and half its height of 580 puts the
// centre at 3930. It leaves the fill bar and the Play button with `map`.
void secondaryCard(SceneObject& content, LevelSelection& map) {
    float top = kTop + 5 * kPitch + 20;
    SceneObject& card = rect(content, "SecondaryGame", {0, -(top + 290)}, {kCardW, 580}, {0.5f, 1});
    Image& face = panel(card, Color::rgb(0x3b2a55), Color::rgb(0x5a3d78), 56, true);
    face.border = Image::Border{Palette::gold, 8};
    label(rect(card, "Title", {0, 190}, {860, 110}), "Word Match", 96, Palette::gold,
          TextAnchor::MiddleCenter, "lobster");
    label(rect(card, "Blurb", {0, 90}, {860, 60}), "A second word game with levels of its own", 40,
          Palette::creamShade, TextAnchor::MiddleCenter, "Quicksand-Medium");
    const char* tiles = "MATCH";
    // Tiles 100 wide at steps of 120 from -240 to 240, so the row is centred with gaps of 20. Even
    // tiles lean one way and odd ones the other.
    for (int i = 0; i < 5; ++i) {
        SceneObject& t =
            rect(card, std::string("Tile") + tiles[i], {-240.0f + 120.0f * float(i), -10}, {100, 100});
        panel(t, Palette::cream, Palette::creamShade, 24, true).raycastTarget = false;
        label(fill(t, "Letter"), std::string(1, tiles[i]), 60, Palette::ink);
        t.transform().setLocalEulerAngles({0, 0, i % 2 ? 5.0f : -5.0f});
    }
    // Locked: a bar that fills with the story levels won, up to eight.
    SceneObject& locked = rect(card, "Locked", {0, -170}, {760, 160});
    label(rect(locked, "Hint", {0, 45}, {760, 56}), "Win 8 story levels to open", 40, Palette::cream);
    SceneObject& track = rect(locked, "Track", {0, -30}, {700, 48});
    panel(track, Palette::ink.withAlpha(0.6f), Palette::ink.withAlpha(0.6f), 24, false).raycastTarget = false;
    // Drawn after the track and 10 smaller in both directions, which leaves 5 of the track showing
    // around it.
    SceneObject& fillObj = rect(locked, "Progress", {0, -30}, {690, 38});
    Image& bar = panel(fillObj, Palette::gold, Color::rgb(0xf4a63a), 19, false);
    // Filled from the left, so progress is shown by setting one number from 0 to 1 and the
    // object's size never has to change.
    bar.type = Image::Type::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillOrigin = FillOrigin::Left;
    bar.raycastTarget = false;
    // A starting value; LevelSelection gets the image on the next line so that it can set the
    // amount.
    bar.setFillAmount(0.1f);
    map.PlayBtnImage = &bar;
    Button& play = button(card, "PlayButton", "Play Word Match", {0, -170}, {560, 140}, Palette::coral,
                          Palette::coralDark, [&map] { map.PlaySecondaryGame(); });
    // Shares its place with the locked bar, so it starts hidden, and `map` keeps a pointer to it.
    play.object().setActive(false);
    map.PlayButton = &play.object();
}

// Starts at 520 + 3100 + 660 = 4280, which is 60 below the end of the Word Match card at 4220. The
// picture is story page 1, the house before any work.
void comingSoon(SceneObject& content) {
    float top = kTop + 5 * kPitch + 660;
    SceneObject& card = rect(content, "ComingSoon", {0, -(top + 420)}, {kCardW, 840}, {0.5f, 1});
    panel(card, Palette::cream.withAlpha(0.85f), Palette::creamShade.withAlpha(0.85f), 56, true);
    picture(card, "Art", MenuArt::storyTexture(1), {0, 90}, {560, 560}, 44);
    label(rect(card, "Title", {0, -270}, {860, 90}), "More rooms on the way", 66, Palette::ink,
          TextAnchor::MiddleCenter, "lobster");
    label(rect(card, "Blurb", {0, -345}, {860, 56}), "The attic and the old shed are waiting", 38,
          Palette::inkSoft, TextAnchor::MiddleCenter, "Quicksand-Medium");
}

// Builds the scrolling list first and the header last, so cards pass beneath the header. In
// between, it shares out the cards' buttons and locks to the two components by fixed positions.
void locationMap(SceneObject& mapObj, Menu_Animations_UI& menu, LevelSelection& map, Scene& scene) {
    panel(fill(mapObj, "Background"), kMapTop, kMapBottom, 0, false);
    SceneObject& holder = mapObj.addChild("ScrollView", true);
    RectTransform* rt = holder.rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // Leaves the top 260 to the header: the view is 260 shorter than the screen and moved down by
    // half of that, so its lower edge still meets the bottom.
    rt->sizeDelta = {0, -260};
    rt->anchoredPosition = {0, -130};
    ScrollRect& scroll = holder.addComponent<ScrollRect>();
    scroll.horizontal = false;
    SceneObject& viewport = fill(holder, "Viewport");
    viewport.addComponent<RectMask2D>();
    // Invisible, but it gives a drag that begins between two cards something to land on.
    viewport.addComponent<Image>().color = Color{1, 1, 1, 0};
    SceneObject& content = viewport.addChild("Content", true);
    RectTransform* c = content.rectTransform();
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    // Hung from its top edge, so the list starts at the top of the view and the cards' negative y
    // values count downwards from there.
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, kContentH};
    scroll.setViewport(&viewport);
    scroll.setContent(&content);
    menu.ScrollRect = &scroll;

    SceneObject& sign = rect(content, "Sign", {0, -250}, {860, 300}, {0.5f, 1});
    label(rect(sign, "Title", {0, 50}, {860, 130}), "Pick a room", 110, Palette::white,
          TextAnchor::MiddleCenter, "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.25f}, {0, -7}};
    label(rect(sign, "Line", {0, -50}, {860, 60}), "Each story level you win earns a key", 42, Palette::ink,
          TextAnchor::MiddleCenter, "Quicksand-Bold");
    // The path that joins the cards.
    for (int i = 0; i < 5; ++i) {
        // Each dot is centred in the gap after its card: for i = 0, 520 + 580 + 20 = 1120, halfway
        // between 1100 and 1140. The fifth leads on to the Word Match card.
        SceneObject& step =
            rect(content, "Path" + std::to_string(i),
                 {i % 2 ? 40.0f : -40.0f, -(kTop + float(i) * kPitch + kCardH + 20)}, {40, 40}, {0.5f, 1});
        Image& dot = panel(step, Palette::white.withAlpha(0.8f), Palette::white.withAlpha(0.8f), 20, false);
        dot.shape = Image::Shape::Circle;
        dot.raycastTarget = false;
    }

    // The code below picks cards by fixed positions up to cards[4], so a change in the number of
    // locations has to stop the build here until that wiring is changed too.
    static_assert(LocationScene::kNames.size() == LocationMap::locationCount);
    std::vector<MapLocation> locations = LocationMap::load(scene.context().resources, LocationScene::kNames);
    // Gives LevelSelection its own list, since `locations` is still needed for the cards and ends
    // with this function.
    map.rooms = locations;
    std::vector<Card> cards;
    for (size_t i = 0; i < locations.size(); ++i)
        cards.push_back(locationCard(content, int(i) + 1, locations[i], map));
    for (int i = 0; i < 3; ++i)
        menu.story_button[size_t(i)] = cards[size_t(i)].mapButton;
    // Shifted by one because the first location has no lock: slot 0 is location 2 and slot 1 is
    // location 3.
    for (int i = 0; i < 2; ++i) {
        menu.LockButtons[size_t(i)] = cards[size_t(i) + 1].lock;
        menu.EnterButtons[size_t(i)] = cards[size_t(i) + 1].enter;
    }
    // For the members of `map`, the ending 1 means location 4 and 2 means location 5, the two that
    // carry a price.
    map.enter1 = cards[3].enter;
    map.strip1 = cards[3].lock;
    map.b1 = cards[3].mapButton;
    map.enter2 = cards[4].enter;
    map.strip2 = cards[4].lock;
    map.b2 = cards[4].mapButton;
    secondaryCard(content, map);
    comingSoon(content);

    SceneObject& header = rect(mapObj, "Header", {0, -130}, {0, 260}, {0.5f, 1});
    header.rectTransform()->anchorMin = {0, 1};
    header.rectTransform()->anchorMax = {1, 1};
    panel(header, Color::rgb(0x3b2a55, 0.92f), Color::rgb(0x5a3d78, 0.92f), 0, true);
    SceneObject& back = rect(header, "BackButton", {100, -20}, {130, 130}, {0, 0.5f});
    Image& bi = panel(back, Palette::teal, Palette::teal, 65, true);
    bi.shape = Image::Shape::Circle;
    bi.border = Image::Border{Palette::tealDark, 6};
    icon(back, "Icon", MainSceneIcons::back, {0, 0}, 66, Palette::white);
    back.addComponent<Button>().onClick.addListener([&menu] { menu.BackPressed(); });
    label(rect(header, "Title", {0, -20}, {520, 120}), "Your Home", 84, Palette::cream,
          TextAnchor::MiddleCenter, "lobster");
    // Must be set before build() ties the counter to the wallet.
    map.CoinsCount = &MenuSceneParts::coinCounter(header, "Coins", {-160, -20}, {1, 0.5f});
}

} // namespace

// Shared objects and textures come first, then the layers from back to front, and last the parts
// that need finished layers. The callbacks hold references to components created here, so they
// rely on those staying in the scene.
void MenuScene::build(Scene& scene) {
    ShellObjects::build(scene);
    MainSceneIcons::generate(scene.context().textures);
    MenuArt::define(scene.context().textures);
    // This screen may be the one that creates the parser, so it has to give it the finished-level
    // looks as well.
    SceneObject& parserHolder = scene.createObject("LevelsParser");
    MainScene::addParserLooks(parserHolder, parserHolder.addComponent<LevelsParser>());
    scene.createObject("GlobalVariables").addComponent<GlobalVariables>();
    MenuSceneParts::registerLoadingTemplate(scene);

    SceneObject& root = canvas(scene);
    panel(fill(root, "Background"), Palette::skyTop, Palette::skyBottom, 0, false).raycastTarget = false;

    SceneObject& mainObj = fill(root, "MainMenu");
    mainObj.addComponent<CanvasGroup>();
    SceneObject& mapObj = fill(root, "LocationMap");
    // The screen opens on the main menu; the map is filled while hidden.
    mapObj.setActive(false);
    LevelSelection& map = mapObj.addComponent<LevelSelection>();
    map.canvas = &root;
    // Looks the banner up at the moment of the call rather than now, and does nothing when there
    // is none.
    map.hideBanners = [] {
        if (UnitAdScript::instance) UnitAdScript::instance->HideBanner(true);
    };
    Menu_Animations_UI& menu = mainObj.addComponent<Menu_Animations_UI>();
    menu.main_menu_panel = &mainObj;
    // Despite its name, loading_panel is the location map here, not a loading cover.
    menu.loading_panel = &mapObj;

    // A run without resources gets default settings, so the two link lookups below still have an
    // object to ask.
    GameSettings settings =
        scene.context().resources ? GameSettings::load(*scene.context().resources) : GameSettings{};
    menu.privacyLink = settings.getAddress(GameSettings::privacyPolicyUrl, "the privacy policy link stays off");
    menu.feedbackLink = settings.getAddress(GameSettings::feedbackFormUrl, "the feedback link stays off");

    // mainMenu() fills this in; it is dereferenced further down, so that call has to come first.
    Text* menuCoins = nullptr;
    mainMenu(mainObj, menu, menuCoins);
    locationMap(mapObj, menu, map, scene);
    MenuSceneParts::story(root, menu);
    // Created after the menu, the map and the story, so popups open above whichever of them is
    // showing.
    SceneObject& popupLayer = fill(root, "PopUps");
    MenuSceneParts::popups(popupLayer, menu, map);

    DailyRewards& daily = root.addComponent<DailyRewards>();
    // The panel also receives the object that holds the main menu's coin text, found as that
    // text's parent.
    MenuSceneParts::dailyPanel(root, daily, *menuCoins->object().parent());
    MenuSceneParts::storageNotice(root);
    // Both counters follow the wallet, so a payout or a purchase shows at once.
    BalanceText::attach(*menuCoins, WalletCounter::Coins);
    BalanceText::attach(*map.CoinsCount, WalletCounter::Coins);

    // The main menu and the map want the bottom banner; while one shows, the
    // map's scroll view gives up its bottom strip and the opening story's Next
    // buttons move up, so no card or button sits under the banner. The main
    // menu's buttons end well above the strip on every screen shape (the
    // canvas is never shorter than 1920), so they stay where they are rather
    // than run into the picture. The locations hide and destroy the banner.
    BannerSettings& banner = scene.createObject("BannerSettings").addComponent<BannerSettings>();
    banner.Show = true;
    // Looked up by name, so it has to match the "ScrollView" made in locationMap().
    banner.shrink = {mapObj.find("ScrollView")->ref()};
    // The story may be absent, and a page may have no Next button; both cases are skipped, so the
    // list can end up empty.
    if (SceneObject* story = root.findOptional("StoryAtStart"))
        for (const auto& page : story->children())
            if (SceneObject* next = page->findOptional("Story/NextButton"))
                banner.lift.push_back(next->ref());

    // Back: a popup closes by its own way out, the daily reward by its OK, the
    // map goes back to the main menu; the opening story and the main menu keep
    // the press with nothing done.
    BackKey& back = ScreenBackKey::add(root);
    // Steps are added from the front layer to the back one: the daily reward lies over the story,
    // and the story over the map.
    back.steps.push_back(ScreenBackKey::whileShown(root.find(DailyRewards::panelName)->ref(), "OkButton"));
    if (SceneObject* story = root.findOptional("StoryAtStart"))
        back.steps.push_back(ScreenBackKey::whileShown(story->ref(), ""));
    // Returns false while the map is hidden, so the press is not taken, and true once it has led
    // back to the main menu. It asks for activeInHierarchy, so a hidden parent counts as hidden
    // too.
    back.steps.push_back([&menu, &mapObj] {
        if (!mapObj.activeInHierarchy()) return false;
        menu.BackPressed();
        return true;
    });
}
