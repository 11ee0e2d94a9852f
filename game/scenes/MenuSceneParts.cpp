/*
 * Builds the object trees of the menu's popups, opening story, daily-reward panel, storage card
 * and loading overlay, and ties them to the controllers. Each builder makes its objects, gives
 * every button a handler that calls a controller method, and stores pointers to the pieces in the
 * controller's public fields, through which the controller later shows, hides or fills them. The
 * handlers hold references to those controllers, so a controller has to live as long as its
 * buttons can be pressed. The local functions supply shared text and picture pieces and the
 * animation state machines; these find objects by name, so names and tracks must agree.
 */
#include "game/scenes/MenuSceneParts.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/prefs/PersistentStorage.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiProperties.h"
#include "game/core/Economy.h"
#include "game/engagement/DailyRewards.h"
#include "game/engagement/ShopController.h"
#include "game/engagement/ShopManager.h"
#include "game/remote/PlistORBControler.h"
#include "game/scenes/MainSceneIcons.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/ShopItems.h"
#include "game/scenes/UiKit.h"
#include "game/shell/Async_load_scene.h"
#include "game/shell/SoundSettings.h"
#include "game/shell/StorageNotice.h"
#include "game/story/LevelSelection.h"
#include "game/story/Menu_Animations_UI.h"
#include "game/story/Story_at_start.h"

using namespace wn;
using namespace UiKit;

namespace {

struct PageText {
    const char* line;
};

// One line for each story page, read as kPages[n - 1] for page n. Raising MenuArt::storyPages
// without adding a line here still compiles, but leaves a null pointer for the new page's text.
constexpr PageText kPages[MenuArt::storyPages] = {
    {"Grandma's old house at the end of Willow Lane has stood empty for years."},
    {"Then a letter came, with a brass key: \"The house is yours now. Make it a home again.\""},
    {"Behind the door: dust, cobwebs, and a lounge that remembers happier days."},
    {"Every word you find earns a key, and every key brings a room back to life."},
    {"Let's bring the old house home, one room at a time!"},
};

Text& heading(SceneObject& card, const std::string& text, float y) {
    return label(rect(card, "Header", {0, y}, {820, 120}), text, 84, Palette::coralDark,
                 TextAnchor::MiddleCenter, "lobster");
}

// Sets wrap so that a long sentence breaks inside the given width; heading() leaves the label's
// own setting, so its titles have to be short enough for their box.
Text& body(SceneObject& card, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
           float fontSize = 44) {
    Text& t = label(rect(card, name, pos, size), text, fontSize, Palette::ink);
    t.wrap = true;
    return t;
}

// Tracks with an empty path act on the object that holds the Animator, so that object needs the
// CanvasGroup whose alpha they drive. "Art" is the child of that name made by picture() in
// story(). Renaming either side breaks the link without a compile error.
std::shared_ptr<const AnimatorController> pageController() {
    auto c = std::make_shared<AnimatorController>("StoryPage");
    AnimationClip enter("Enter", 0.6f);
    enter.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.5f, 1, Interpolation::EaseInOut);
    enter.addTrack("Art", AnimatedProperty::ScaleUniform)
        .key(0, 0.92f)
        .key(0.6f, 1, Interpolation::EaseInOut);
    // The clip's length comes from Story_at_start::leavingTime, while its last keys stand at 1.8
    // seconds. The two have to be changed together, or the page moves on before or after the fade
    // has finished.
    AnimationClip end(Story_at_start::endState, float(Story_at_start::leavingTime));
    // The page stays opaque for the first 0.4 seconds and then fades over the next 1.4, while the
    // picture grows by 6 percent over the whole 1.8.
    end.addCustomTrack("", ui::alphaSetter()).key(0, 1).key(0.4f, 1).key(1.8f, 0, Interpolation::EaseInOut);
    end.addTrack("Art", AnimatedProperty::ScaleUniform).key(0, 1).key(1.8f, 1.06f, Interpolation::EaseInOut);
    AnimationClip gone("Gone", 0.01f);
    gone.addCustomTrack("", ui::alphaSetter()).key(0, 0);
    c->addState("Enter", std::move(enter));
    c->addState(Story_at_start::endState, std::move(end));
    c->addState("Gone", std::move(gone));
    // Leaves the ending state once its clip has played to the end. "Gone" holds alpha at 0 and has
    // no transition out, so a page that has faded stays invisible until another state is played.
    c->addTransition(Story_at_start::endState, "Gone").exitAt(1.0f);
    return c;
}

// No transition joins these three states, so arrival and departure have to be played by name from
// outside, through the DailyRewards constants used here. "Idle" has no tracks and moves nothing.
std::shared_ptr<const AnimatorController> dailyController() {
    auto c = std::make_shared<AnimatorController>("DailyReward");
    AnimationClip idle("Idle", 0.01f);
    AnimationClip arrive(DailyRewards::arrivalState, 0.55f);
    arrive.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.25f, 1);
    // The card rises from 1400 below its place, overshoots to 30 above it at 0.45 seconds and
    // settles at 0 by 0.55. The panel's alpha is already full at 0.25, so most of the rise is
    // seen.
    arrive.addTrack("Card", AnimatedProperty::PositionY)
        .key(0, -1400)
        .key(0.45f, 30, Interpolation::EaseInOut)
        .key(0.55f, 0, Interpolation::EaseInOut);
    AnimationClip depart(DailyRewards::departingState, 0.45f);
    depart.addTrack("Card", AnimatedProperty::PositionY)
        .key(0, 0)
        .key(0.45f, -1500, Interpolation::EaseInOut);
    depart.addCustomTrack("", ui::alphaSetter()).key(0, 1).key(0.45f, 0);
    c->addState("Idle", std::move(idle));
    c->addState(DailyRewards::arrivalState, std::move(arrive));
    c->addState(DailyRewards::departingState, std::move(depart));
    return c;
}

// Plays the arrival once and then a looping idle for as long as loading lasts. "Picture" is the
// frame that registerLoadingTemplate() puts directly under the animated object, not the inner
// image of the same name.
std::shared_ptr<const AnimatorController> loaderController() {
    auto c = std::make_shared<AnimatorController>("LocationLoader");
    AnimationClip arrive("Arriving", 0.5f);
    arrive.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.35f, 1, Interpolation::EaseInOut);
    arrive.addTrack("Picture", AnimatedProperty::ScaleUniform)
        .key(0, 0.85f)
        .key(0.4f, 1.04f, Interpolation::EaseInOut)
        .key(0.5f, 1, Interpolation::EaseInOut);
    // The event stands at the arrival's last instant, when the picture has settled at full size,
    // so loading starts after the overlay has faded in. If the clip's length changes, this time
    // has to move with it.
    arrive.addEvent(0.5f, Async_load_scene::kStartEvent);
    // The idle scale begins and ends at 1, so the loop has no visible jump where it starts again.
    AnimationClip idle("Idle", 1.2f, true);
    idle.addTrack("Picture", AnimatedProperty::ScaleUniform)
        .key(0, 1)
        .key(0.6f, 1.03f, Interpolation::EaseInOut)
        .key(1.2f, 1, Interpolation::EaseInOut);
    c->addState("Arriving", std::move(arrive));
    c->addState("Idle", std::move(idle));
    c->addTransition("Arriving", "Idle").exitAt(1.0f);
    return c;
}

// A white rounded frame with a masked image inside. The image is 34 smaller than the frame, which
// leaves a 17-wide border on each side: a size of 900 gives an 866 picture. Neither part takes
// raycasts, so the art can't swallow a tap. The name given here is also the path by which the
// animation clips find the frame.
void picture(SceneObject& parent, const std::string& name, const std::string& texture, Vec2 pos, float size) {
    SceneObject& frame = rect(parent, name, pos, {size, size});
    panel(frame, Palette::white, Palette::white, 56, true).raycastTarget = false;
    SceneObject& pic = rect(frame, "Picture", {0, 0}, {size - 34, size - 34});
    pic.addComponent<RectMask2D>();
    Image& img = pic.addComponent<Image>();
    img.setSprite(texture);
    img.raycastTarget = false;
}

} // namespace

namespace MenuSceneParts {

// Every measure follows from size, so the coin looks the same at any scale: for 80 the corner
// radius is 40, the rim 6.4 and the letter 48. The face ignores raycasts because coins also sit on
// top of buttons.
SceneObject& coin(SceneObject& parent, const std::string& name, Vec2 pos, float size) {
    SceneObject& c = rect(parent, name, pos, {size, size});
    Image& img = panel(c, Palette::gold, Color::rgb(0xf09a28), size / 2, false);
    img.shape = Image::Shape::Circle;
    img.border = Image::Border{Color::rgb(0xfff1b8), size * 0.08f};
    img.raycastTarget = false;
    label(fill(c, "Mark"), "c", size * 0.6f, Color::rgb(0xc27a12), TextAnchor::MiddleCenter, "lobster");
    return c;
}

// The parts are placed to meet without overlapping: the 80-wide coin at -90 covers -130 to -50,
// and the 180-wide number at 40 covers -50 to 130, inside a pill reaching 140 either way. The "0"
// stands until the caller writes a balance through the returned reference.
Text& coinCounter(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 anchor) {
    SceneObject& pill = rect(parent, name, pos, {280, 100}, anchor);
    panel(pill, Palette::ink.withAlpha(0.4f), Palette::ink.withAlpha(0.4f), 50, false).raycastTarget = false;
    coin(pill, "CoinIcon", {-90, 0}, 80);
    return label(rect(pill, "CoinsText", {40, 0}, {180, 80}), "0", 52, Palette::cream);
}

// Both out pointers may be null when the caller has no use for the part. The button starts with a
// handler that does nothing, so the caller has to add a listener through ok for the popup to be
// closable by it.
SceneObject& messagePopup(SceneObject& parent, const std::string& name, const std::string& title, Text** text,
                          Button** ok) {
    SceneObject& p = popup(parent, name, {880, 640});
    // The result of find() is dereferenced unchecked, so popup() has to supply a child called
    // "AnimationHolder". The content goes on that child, not on the popup object itself; the
    // larger popups below rely on the same name.
    SceneObject& card = *p.find("AnimationHolder");
    heading(card, title, 200);
    Text& t = body(card, "Body", "", {0, 20}, {760, 220});
    if (text) *text = &t;
    Button& b =
        button(card, "OkButton", "OK", {0, -205}, {360, 130}, Palette::coral, Palette::coralDark, [] {});
    if (ok) *ok = &b;
    return p;
}

void storageNotice(SceneObject& root) {
    // Over everything but out of the way: a strip under the top bar, on the
    // main menu and the map alike, that never blocks a tap around it.
    SceneObject& holder = fill(root, "StorageNotice");
    StorageNotice& notice = holder.addComponent<StorageNotice>();
    // Anchored to the middle of the top edge, so the distance below it stays the same whatever the
    // height of the screen.
    SceneObject& card = rect(holder, "Card", {0, -330}, {960, 220}, {0.5f, 1});
    Image& face = panel(card, Palette::cream, Palette::creamShade, 44, true);
    face.border = Image::Border{Palette::coral, 6};
    Text& text =
        label(rect(card, "Text", {0, 0}, {860, 180}), PersistentStorage::noticeText, 44, Palette::ink);
    text.wrap = true;
    // The whole card acts as the button, so a tap anywhere on it dismisses the notice.
    card.addComponent<Button>().onClick.addListener([&notice] { notice.Dismiss(); });
    notice.card = &card;
    notice.group = &card.addComponent<CanvasGroup>();
    // The card is switched off, not the holder: StorageNotice sits on the holder and would become
    // inactive with it, leaving it unable to bring the card up.
    card.setActive(false);
}

// Creates each popup and records its pointer in menu or map. Both controllers are used by
// reference in the handlers, so they must already exist at their final address when this runs.
void popups(SceneObject& layer, Menu_Animations_UI& menu, LevelSelection& map) {
    // Privacy consent, on the very first start.
    SceneObject& privacy = popup(layer, "PrivacyPopup", {900, 980});
    SceneObject& pc = *privacy.find("AnimationHolder");
    heading(pc, "Welcome!", 360);
    body(pc, "Body",
         "Before you move in, please read how we look after your data. Tap Accept to agree to our Privacy "
         "Policy "
         "and start the story.",
         {0, 120}, {780, 300});
    button(pc, "PrivacyButton", "Privacy Policy", {0, -140}, {560, 130}, Palette::teal, Palette::tealDark,
           [&menu] { menu.PrivacyPolicy(); });
    button(pc, "AcceptButton", "Accept", {0, -330}, {560, 150}, Palette::coral, Palette::coralDark,
           [&menu] { menu.PrivacyPolicyStart(); });
    menu.PRivacyPopup = &privacy;

    // Reused for each message popup: every messagePopup() call overwrites it, so the listener has
    // to be added before the next popup is made, or it would land on the wrong button.
    Button* ok = nullptr;
    SceneObject& next = messagePopup(layer, "NewLevelTut", "A new room!", &menu.LocationText, &ok);
    ok->onClick.addListener([&menu] { menu.CloseNewLevelTut(); });
    menu.NewLevelTut = &next;

    SceneObject& first = messagePopup(layer, "InitialTutPopup", "Your Home", &map.TutDescription, &ok);
    ok->onClick.addListener([&map] { map.CloseInitialTut(); });
    map.InitialTutPopup = &first;

    // This message never changes, so its label is filled here and kept in a local. The two popups
    // before it hand their labels to a controller instead.
    Text* introText = nullptr;
    SceneObject& intro = messagePopup(layer, "RodoZirerIntro", "Word Match", &introText, &ok);
    introText->setText("A second word game with levels and progress of its own. Every level won pays coins!");
    ok->onClick.addListener([&map] { map.IntroPlay(); });
    map.RodoZirerIntro = &intro;

    // A locked location: the rule, or the offer to buy it.
    SceneObject& locked = popup(layer, "LockedPopup", {880, 680});
    SceneObject& lc = *locked.find("AnimationHolder");
    // Titled for the room when it opens (LevelSelection::lockedPopupTitle).
    map.LockedTitle = &heading(lc, "", 220);
    map.Description = &body(lc, "Description", "", {0, 40}, {760, 220});
    Button& unlock = button(lc, "UnlockButton", "Unlock", {-190, -210}, {380, 140}, Palette::coral,
                            Palette::coralDark, [&map] { map.UnlockLocationbyCoin(); });
    MenuSceneParts::coin(unlock.object(), "Coin", {-130, 0}, 64);
    // Moves the caption to the right to make room for the coin, which is 64 wide and centred at
    // -130 on the 380-wide button, covering -162 to -98.
    unlock.object().find("Label")->rectTransform()->anchoredPosition = {30, 0};
    map.BtnUnlockWithCoins = &unlock.object();
    Button& cross = button(lc, "CloseButton", "Close", {190, -210}, {300, 140}, Palette::teal,
                           Palette::tealDark, [&map] { map.CloseLockedPopup(); });
    map.btnCross = &cross.object();
    map.LockedPopup = &locked;

    // The coin shop, when coins are short for a purchase.
    SceneObject& shop = popup(layer, "ShopMenu", {860, 1220});
    SceneObject& sc = *shop.find("AnimationHolder");
    heading(sc, "Coin Shop", 500);
    SceneObject& holder = rect(sc, "CoinsHolder", {0, 330}, {460, 130});
    panel(holder, Color::rgb(0x2a1d40, 0.12f), Color::rgb(0x2a1d40, 0.12f), 64, false).raycastTarget = false;
    coin(holder, "Coin", {-140, 0}, 90);
    // A blank balance of "0" until it is written through ShopController::CoinsCount, which is set
    // just below.
    Text& count = label(rect(holder, "CoinsNumberTextShop", {50, 0}, {260, 110}), "0", 70, Palette::ink);
    shop.addComponent<ShopController>().CoinsCount = &count;
    ShopManager& sm = shop.addComponent<ShopManager>();
    // The same "Watch video" item as the word level's shop.
    ShopItems::watchVideoItem(sc, sm, {0, 165});
    ShopItems::keyForCoinsItem(sc, {0, 10});
    // The reward is read from Economy once and built into the sentence, so a value that changes
    // after the scene is built does not reach this text.
    body(sc, "Pitch",
         "Every word level you win pays " + std::to_string(Economy::current().levelRewardCoins) +
             " coins, and daily rewards add more.",
         {0, -140}, {740, 140}, 40);
    button(sc, "RateButton", "Rate us", {0, -300}, {440, 130}, Palette::teal, Palette::tealDark,
           [&sm] { sm.RateBtnClicked(); });
    button(sc, "BackButton", "Back", {0, -490}, {360, 120}, Palette::coral, Palette::coralDark,
           [&map] { map.CloseShop(); });
    map.Shop = &shop;

    // Settings: sound, music, the privacy policy and the feedback form.
    SceneObject& settings = popup(layer, "SettingsPopup", {860, 1100});
    SceneObject& st = *settings.find("AnimationHolder");
    heading(st, "Settings", 430);
    SoundSettings& sound = settings.addComponent<SoundSettings>();
    // Makes a settings button with a hidden strike-through bar and returns the bar, so that
    // SoundSettings can show it when the sound or music is off. The bar is 600 long and turned by
    // 12 degrees, so it rises about 125 across a button 130 high. It ignores raycasts, so a press
    // on it still reaches the button.
    auto toggle = [&](const char* name, const char* text, float y, const char* marker, auto onPress) {
        Button& b = button(st, name, text, {0, y}, {560, 130}, Palette::teal, Palette::tealDark, onPress);
        SceneObject& off = rect(b.object(), marker, {0, 0}, {600, 12});
        panel(off, Palette::coralDark, Palette::coralDark, 6, false).raycastTarget = false;
        off.transform().setLocalEulerAngles({0, 0, 12});
        off.setActive(false);
        return &off;
    };
    sound.soundOffMarker =
        toggle("SoundButton", "Sound", 230, "SoundOnOff", [&sound] { sound.SoundOnOff(); });
    sound.musicOffMarker = toggle("MusicButton", "Music", 70, "MusicOnOff", [&sound] { sound.MusicOnOff(); });
    button(st, "PrivacyButton", "Privacy Policy", {0, -90}, {560, 130}, Palette::ink.withAlpha(0.55f),
           Palette::ink.withAlpha(0.35f), [&menu] { menu.PrivacyPolicy(); });
    // The link is chosen when the button is pressed, so configuration that arrives after the scene
    // is built still counts. With no controller instance, or an empty link, menu.feedbackLink
    // keeps the value it had. The assignment has to come before FeedbackForm(), which is called on
    // the same menu.
    button(st, "FeedbackButton", "Feedback", {0, -250}, {560, 130}, Palette::ink.withAlpha(0.55f),
           Palette::ink.withAlpha(0.35f), [&menu] {
               // The remote configuration may name another form than the setting.
               if (PlistORBControler::instance && !PlistORBControler::instance->emailPageLink.empty())
                   menu.feedbackLink = PlistORBControler::instance->emailPageLink;
               menu.FeedbackForm();
           });
    button(st, "CloseButton", "Close", {0, -420}, {360, 120}, Palette::coral, Palette::coralDark,
           [&menu] { menu.CloseSettings(); });
    menu.settingsPopup = &settings;
}

// Needs menu.main_menu_panel to be set already: its value is copied into every page and also ends
// the chain of pages, so assigning it later would not reach them.
void story(SceneObject& root, Menu_Animations_UI& menu) {
    SceneObject& storyObj = fill(root, "StoryAtStart");
    panel(storyObj, Color::rgb(0x2a1d40), Color::rgb(0x5a3d78), 0, false);
    menu.story_at_gamestart = &storyObj;
    std::vector<Story_at_start*> pages;
    for (int n = 1; n <= MenuArt::storyPages; ++n) {
        SceneObject& page = fill(storyObj, "Page" + std::to_string(n));
        // Each page has two levels. The outer object is what gets switched on and off, and the
        // inner one carries the CanvasGroup, Animator and logic, so the fade acts on the whole
        // content of the page.
        SceneObject& s = fill(page, "Story");
        s.addComponent<CanvasGroup>();
        Story_at_start& logic = s.addComponent<Story_at_start>();
        logic.main_menu = menu.main_menu_panel;
        picture(s, "Art", MenuArt::storyTexture(n), {0, 230}, 900);

        SceneObject& dialogue = rect(s, "Dialogue", {0, -420}, {920, 300});
        Image& d = panel(dialogue, Palette::cream, Palette::creamShade, 44, true);
        d.border = Image::Border{Palette::gold, 6};
        d.raycastTarget = false;
        Text& line = label(rect(dialogue, "Line", {0, 0}, {820, 240}), kPages[n - 1].line, 48, Palette::ink);
        line.wrap = true;
        // The dialogue box starts hidden, and the page's logic receives the pointer it needs to
        // reveal it.
        dialogue.setActive(false);
        logic.dialogue_animation_object = &dialogue;

        // Page dots: where the player is in the story.
        for (int i = 1; i <= MenuArt::storyPages; ++i) {
            // The 3 is the middle of five pages: dot 1 stands at -100, dot 3 at 0 and dot 5 at
            // 100. With another number of pages the row would no longer be centred.
            SceneObject& dot = rect(s, "Dot" + std::to_string(i), {float(i - 3) * 50, -640}, {26, 26});
            Image& di = panel(dot, i == n ? Palette::gold : Palette::cream.withAlpha(0.35f),
                              i == n ? Palette::gold : Palette::cream.withAlpha(0.35f), 13, false);
            di.shape = Image::Shape::Circle;
            di.raycastTarget = false;
        }
        button(s, "NextButton", "Next", {0, -780}, {420, 140}, Palette::coral, Palette::coralDark,
               [&logic] { logic.next(); });
        Button& skip = button(s, "SkipButton", "Skip", {-140, -110}, {220, 96}, Palette::ink.withAlpha(0.5f),
                              Palette::ink.withAlpha(0.3f), [&logic] { logic.skip_story(); }, {1, 1});
        skip.object().find("Label")->getComponent<Text>()->fontSize = 40;
        s.addComponent<Animator>(pageController());
        // Page 1 is left active, so switching on the story object is enough to show the first page
        // and no other.
        if (n > 1) page.setActive(false);
        pages.push_back(&logic);
    }
    // Linking needs a second pass because a page's successor does not exist while the page is
    // being built. The link goes to the outer page object, hence parent(). With five pages,
    // pages[0] leads to Page2 and pages[4] to the main menu panel.
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->next_story = i + 1 < pages.size() ? pages[i + 1]->object().parent() : menu.main_menu_panel;
    storyObj.setActive(false);
}

// Fills the three lists in DailyRewards by appending, so it is meant to run once for each
// DailyRewards object; a second run would add five more entries behind the first.
void dailyPanel(SceneObject& root, DailyRewards& daily, SceneObject& coinTarget) {
    SceneObject& p = fill(root, DailyRewards::panelName);
    p.addComponent<CanvasGroup>();
    p.addComponent<Image>().color = Palette::dim;
    SceneObject& card = rect(p, "Card", {0, 0}, {1000, 900});
    Image& face = panel(card, Palette::cream, Palette::creamShade, 56, true);
    face.border = Image::Border{Palette::gold, 8};
    heading(card, "Daily Reward", 340);
    body(card, "Line", "Come back every day: the coins grow day by day.", {0, 262}, {940, 60}, 38);
    // The streak so far, written by the check ("Day 3 of 5").
    daily.streakText = &label(rect(card, "Streak", {0, 203}, {700, 56}), "", 42, Palette::tealDark,
                              TextAnchor::MiddleCenter, "Quicksand-Medium");
    for (int day = 1; day <= 5; ++day) {
        // Spreads the tiles around day 3: day 1 is at -372 and day 5 at 372. A step of 186 leaves
        // 10 between tiles 176 wide, and the outer edges at 460 stay inside the card's half width
        // of 500.
        float x = float(day - 3) * 186;
        SceneObject& tile = rect(card, "Day" + std::to_string(day), {x, -20}, {176, 380});
        Image& ti = panel(tile, Palette::white, Palette::cream, 32, true);
        ti.border = Image::Border{day == 5 ? Palette::gold : Palette::coral, 6};
        Button& b = tile.addComponent<Button>();
        b.setTargetGraphic(&ti);
        // The tile can't be pressed until this flag is turned on through rewardButton.
        b.interactable = false;
        label(rect(tile, "Title", {0, 140}, {170, 60}), "Day " + std::to_string(day), 40, Palette::ink,
              TextAnchor::MiddleCenter, "lobster");
        SceneObject& coins = rect(tile, "Coins", {0, 40}, {170, 110});
        // The pile grows with the day: one coin on days 1 and 2, two on days 3 and 4, three on day
        // 5. Each coin is shifted by 20 across and 12 up, and the row is centred, so three coins
        // stand at x -20, 0 and 20.
        int stack = day == 5 ? 3 : day >= 3 ? 2 : 1;
        for (int i = 0; i < stack; ++i)
            coin(coins, "Coin" + std::to_string(i),
                 {float(i) * 20 - float(stack - 1) * 10, float(i) * 12 - 6}, 76);
        label(rect(tile, "Amount", {0, -50}, {170, 60}),
              std::to_string(Economy::current().dailyRewardFor(day)), 46, Palette::coralDark);
        // The day is captured by value because the loop variable is gone by the time the button is
        // pressed.
        Button& collect = button(tile, "CollectButton", "Collect", {0, -135}, {164, 84}, Palette::coral,
                                 Palette::coralDark, [&daily, day] {
                                     // Day 5 pays its 100 through TakeReward.
                                     if (day == 5)
                                         daily.TakeReward();
                                     else
                                         daily.Collect();
                                 });
        collect.object().find("Label")->getComponent<Text>()->fontSize = 32;
        collect.object().setActive(false);
        // A day of the streak already paid: a green tick over "Collected".
        SceneObject& done = rect(tile, "Collected", {0, -135}, {170, 100});
        Image& tick = rect(done, "Tick", {0, 22}, {56, 56}).addComponent<Image>();
        tick.setSprite(MainSceneIcons::check);
        tick.preserveAspect = true;
        tick.color = Palette::teal;
        tick.raycastTarget = false;
        label(rect(done, "Text", {0, -28}, {170, 44}), "Collected", 30, Palette::tealDark).raycastTarget =
            false;
        done.setActive(false);
        // The three lists run in parallel, with day d at index d - 1. They have to be appended to
        // together and in day order.
        daily.rewardButton.push_back(&b);
        daily.collectBtns.push_back(&collect.object());
        daily.collectedMarks.push_back(&done);
    }
    // The way out collects what is still due: closing never gives up the day.
    button(card, "OkButton", "OK", {0, -330}, {320, 120}, Palette::teal, Palette::tealDark,
           [&daily] { daily.collectAndClose(); });
    p.addComponent<Animator>(dailyController());
    p.setActive(false);
    daily.DailyReward = &p;
    // A sibling of the panel, not a child, so coins placed here are not hidden or faded along with
    // the panel.
    SceneObject& layer = fill(root, "CoinLayer");
    daily.coinLayer = &layer;
    daily.coinTarget = &coinTarget;
}

// Without a Resources service nothing is registered, and the function returns without reporting
// it. The builder given to registerTemplate captures nothing, so it does not depend on objects of
// this scene when it is run later.
void registerLoadingTemplate(Scene& scene) {
    Resources* res = scene.context().resources;
    if (!res) return;
    res->registerTemplate(LevelSelection::loadingTemplate, [](SceneObject& parent) -> SceneObject& {
        SceneObject& overlay = fill(parent, LevelSelection::loadingTemplate);
        SceneObject& loader = fill(overlay, "Loader");
        loader.addComponent<CanvasGroup>();
        panel(loader, Palette::skyTop, Color::rgb(0x8a4a78), 0, false);
        // Shows the picture of the last story page. The name has to stay "Picture" for the scale
        // tracks of loaderController().
        picture(loader, "Picture", MenuArt::storyTexture(MenuArt::storyPages), {0, 220}, 700);
        label(rect(loader, "Title", {0, -260}, {900, 120}), "Opening the door...", 80, Palette::cream,
              TextAnchor::MiddleCenter, "lobster");
        Image& bar = loadingBar(loader, {0, -420});
        // The component shares its object with the Animator, whose arrival clip sends kStartEvent,
        // and it is given its bar before that Animator is added.
        Async_load_scene& a = loader.addComponent<Async_load_scene>();
        a.LoadingBar = &bar;
        loader.addComponent<Animator>(loaderController());
        return overlay;
    });
}

} // namespace MenuSceneParts
