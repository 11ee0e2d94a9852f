/*
 * Adds the helper buttons' working parts to a level screen whose controller, tile template and aid
 * buttons already exist. build wraps the tile template so that new tiles carry a pick button,
 * creates the pick message and the two popups, and binds presses to the controller or to
 * components added here. Callbacks that reach a component or popup hold a Ref and test it when
 * pressed. Running build before the template and buttons are set would leave them without these
 * additions, because what it does not find is skipped.
 */
#include "game/scenes/LevelSceneAids.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/BuyHintsAndShuffles.h"
#include "game/play/EnableLetterPick.h"
#include "game/play/GameplayManager.h"
#include "game/play/LeterPickCounter.h"
#include "game/play/LetterPickFucntionality.h"
#include "game/play/LevelAids.h"
#include "game/play/LevelEnd.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BalanceText.h"
#include "game/shell/CounterPill.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

using namespace wn;
using namespace UiKit;

namespace {

// LevelScene.cpp has its own constant with this value for the strip; they are separate, so moving
// the strip means changing both.
constexpr float kStripY = 905; // the selected-letters strip, where the pick overlay sits

// The aid buttons are created with an empty handler, and this adds the real one as a listener. An
// empty Ref or an object with no Button is passed over silently.
void onPress(const Ref<SceneObject>& obj, std::function<void()> fn) {
    if (!obj) return;
    if (Button* b = obj->getComponent<Button>()) b->onClick.addListener(std::move(fn));
}

SceneObject& coinIcon(SceneObject& parent, Vec2 pos, float size) {
    SceneObject& coin = rect(parent, "CoinIcon", pos, {size, size});
    Image& ci = panel(coin, Palette::gold, Color::rgb(0xe8a326), size / 2, false);
    ci.shape = Image::Shape::Circle;
    ci.border = Image::Border{Color::rgb(0xfff0b8), 4};
    // The coin lies on top of buttons, so it must not take the taps meant for them.
    ci.raycastTarget = false;
    return coin;
}

// Every target tile gets a pick button over its face, shown only while a
// letter pick waits.
void addPickButtons(GameplayManager& gm) {
    // The current template is copied and the copy captured by value. A wrapper that called
    // gm.letterHolder itself would call itself without end once assigned there.
    GameplayManager::Prefab base = gm.letterHolder;
    if (!base) return;
    gm.letterHolder = [base](SceneObject& row) -> SceneObject& {
        SceneObject& tile = base(row);
        // Added after the base has built the face, so it lies above it, and to the tile itself,
        // outside the AnimationHolder that carries the Animator.
        SceneObject& pick = fill(tile, "PickButton");
        Image& ring = pick.addComponent<Image>();
        ring.color = Palette::gold.withAlpha(0.18f);
        ring.shape = Image::Shape::RoundedRect;
        ring.cornerRadius = 24;
        ring.border = Image::Border{Palette::gold, 7};
        Button& b = pick.addComponent<Button>();
        pick.setActive(false);
        LetterPickFucntionality& lp = tile.addComponent<LetterPickFucntionality>();
        lp.buttonxD = pick.ref();
        Ref<LetterPickFucntionality> self = lp.refAs<LetterPickFucntionality>();
        b.onClick.addListener([self] {
            if (self) self->Solve();
        });
        return tile;
    };
}

SceneObject& pickOverlay(SceneObject& canvas) {
    // Anchored to the middle of the bottom edge, so the height is measured up from there. It
    // starts hidden; build hands it to EnableLetterPick as Setup.
    SceneObject& setup = rect(canvas, "WordPickSetup", {0, kStripY}, {900, 112}, {0.5f, 0});
    Image& pill = panel(setup, Color::rgb(0x2a1d40, 0.7f), Color::rgb(0x2a1d40, 0.7f), 56, false);
    pill.raycastTarget = false; // the tiles above the strip must stay tappable
    label(fill(setup, "Text"), "Tap a hidden tile to reveal its letter", 46, Palette::gold);
    setup.setActive(false);
    return setup;
}

// Despite its name, this is the notice for having too few coins. OK hides only this popup and
// leaves the buy popup beneath as it was.
SceneObject& enoughCoinsPopup(SceneObject& popups) {
    SceneObject& p = popup(popups, "EnoughCoinsPopup", {800, 500});
    SceneObject& card = *p.find("AnimationHolder");
    label(rect(card, "Header", {0, 160}, {740, 110}), "Not Enough Coins", 74, Palette::coralDark,
          TextAnchor::MiddleCenter, "lobster");
    Text& body = label(rect(card, "Body", {0, 20}, {700, 150}),
                       "Win levels and fill the bonus jar to earn more coins.", 42, Palette::ink);
    body.wrap = true;
    Ref<SceneObject> self = p.ref();
    button(card, "Ok", "OK", {0, -165}, {360, 116}, Palette::teal, Palette::tealDark, [self] {
        if (self) self->setActive(false);
    });
    return p;
}

// Builds three offer rows and hands their text fields to BuyHintsAndShuffles, which also receives
// the presses. Item and price labels start blank here.
SceneObject& buyPopup(SceneObject& popups, GameplayManager& gm) {
    SceneObject& p = popup(popups, "BuyHintsAndShuffles", {900, 880});
    SceneObject& card = *p.find("AnimationHolder");
    BuyHintsAndShuffles& buy = p.addComponent<BuyHintsAndShuffles>();
    buy.gpm = &gm;
    buy.titleText = &label(rect(card, "Title", {0, 335}, {760, 120}), "Get More Hints", 80,
                           Palette::coralDark, TextAnchor::MiddleCenter, "lobster");
    Ref<BuyHintsAndShuffles> self = buy.refAs<BuyHintsAndShuffles>();
    for (int k = 0; k < 3; ++k) {
        // Rows step down by 210 from y 150, giving 150, -60 and -270; at 180 high, they leave gaps
        // of 30.
        SceneObject& row = rect(card, "Row" + std::to_string(k + 1), {0, 150 - 210 * float(k)}, {800, 180});
        panel(row, Palette::white, Palette::cream, 36, true).raycastTarget = false;
        buy.textText[size_t(k)] =
            &label(rect(row, "Item", {-150, 0}, {460, 150}), "", 50, Palette::ink, TextAnchor::MiddleLeft);
        Button& b = button(row, "Buy", "", {225, 0}, {290, 124}, Palette::teal, Palette::tealDark, [self, k] {
            // Rows are counted from 0 here but the call takes 1 to 3, matching the names Row1 to
            // Row3.
            if (self) self->BuyShuffleorHints(k + 1);
        });
        coinIcon(b.object(), {-90, 0}, 58);
        if (SceneObject* l = b.object().findOptional("Label")) {
            // Pushes the label's left edge in by 50 to make room for the coin, which spans x -119
            // to -61 on the button.
            l->rectTransform()->setOffsetMin({50, 0});
            buy.coinText[size_t(k)] = l->getComponent<Text>();
            buy.coinText[size_t(k)]->fontSize = 54;
        }
    }
    Button& close =
        button(card, "Close", "X", {395, 385}, {100, 100}, Palette::coral, Palette::coralDark, [self] {
            if (self) self->CloseBtnPressed();
        });
    if (Image* img = close.object().getComponent<Image>()) img->shape = Image::Shape::Circle;
    // The controller and the letter pick button's Popup field both refer to this one popup.
    gm.hintPopup = p.ref();
    return p;
}

void registerMagicButton(Scene& scene, GameplayManager& gm) {
    Resources* res = scene.context().resources;
    if (!res) return;
    // Resources keeps the factory below, so it captures a Ref to the controller's object, not the
    // gm reference, and a press finds nothing to do once that object is gone.
    Ref<SceneObject> gmObj = gm.object().ref();
    res->registerTemplate(LevelAids::magicTemplate, [gmObj](SceneObject& parent) -> SceneObject& {
        Button& b = button(parent, LevelAids::magicTemplate, "", {-410, 590}, {150, 150}, Palette::gold,
                           Color::rgb(0xe8a326),
                           [gmObj] {
                               if (!gmObj) return;
                               // LevelAids is looked up at press time, and openShop may be empty
                               // when the level has no shop.
                               if (LevelAids* a = gmObj->getComponent<LevelAids>(); a && a->openShop)
                                   a->openShop();
                           },
                           {0.5f, 0});
        SceneObject& o = b.object();
        if (Image* img = o.getComponent<Image>()) {
            img->shape = Image::Shape::Circle;
            img->border = Image::Border{Color::rgb(0xfff0b8), 8};
        }
        coinIcon(o, {0, 20}, 62);
        label(rect(o, "Caption", {0, -36}, {120, 40}), "Coins", 30, Palette::coralDark);
        return o;
    });
}

} // namespace

namespace LevelSceneAids {

Text& countBadge(SceneObject& button) {
    // A round badge that stretches into a pill for a long count, growing to
    // the left from its right edge so it stays on the screen on either side.
    SceneObject& b = rect(button, "Count", {52 + 32, 52}, {64, 64});
    // With the pivot on the right edge, x = 52 + 32 = 84 is where that edge stays. A badge 64 wide
    // spans 20 to 84, and one 150 wide spans -66 to 84.
    b.rectTransform()->pivot = {1, 0.5f};
    Image& bi = panel(b, Palette::coral, Palette::coralDark, 32, false);
    // A radius of 32 on a height of 64 gives a circle at the smallest width and round ends when
    // wider, which the Circle shape is not used for.
    bi.shape = Image::Shape::RoundedRect;
    bi.raycastTarget = false;
    CounterPill& pill = b.addComponent<CounterPill>();
    pill.minWidth = 64;
    pill.maxWidth = 150;
    return label(b, "0", 36, Palette::white);
}

void build(Scene& scene, SceneObject& canvas, GameplayManager& gm) {
    LevelAids& aids = gm.object().addComponent<LevelAids>();
    // Only tiles made through gm.letterHolder after this call get a pick button, so it must come
    // before the words are laid out.
    addPickButtons(gm);
    SceneObject& setup = pickOverlay(canvas);

    SceneObject* popups = canvas.findOptional("PopUps");
    // LevelScene makes PopUps before calling build; this fallback gives the popups a parent on a
    // canvas without one.
    if (!popups) popups = &fill(canvas, "PopUps");
    SceneObject& buy = buyPopup(*popups, gm);
    // After the buy popup, so the note shows over it.
    buy.getComponent<BuyHintsAndShuffles>()->enoughCoinsPopup = enoughCoinsPopup(*popups).ref();

    // The magic button leads to the level's coin shop, opened the way the
    // coin counter opens it (refused while input is locked).
    if (LevelEnd* end = LevelEnd::of(gm)) {
        Ref<LevelEnd> shop = end->refAs<LevelEnd>();
        aids.openShop = [shop] {
            if (shop) shop->OpenShop();
        };
    } else {
        // openShop stays empty in this case, so pressing the magic button does nothing.
        log::warning("The level screen has no coin shop for the magic button");
    }
    registerMagicButton(scene, gm);

    onPress(gm.Hints, [] {
        if (GameplayManager::gameplayManager) GameplayManager::gameplayManager->ShowHint();
    });
    onPress(gm.Shuffle, [] {
        if (GameplayManager::gameplayManager) GameplayManager::gameplayManager->ShuffleLetters();
    });
    // LevelScene creates Shuffle without a count, unlike Hints, so its badge is made here. The
    // check keeps an existing badge from being doubled.
    if (gm.Shuffle && !gm.shuffleAmountText) {
        gm.shuffleAmountText = &LevelSceneAids::countBadge(*gm.Shuffle);
        BalanceText::attach(*gm.shuffleAmountText, WalletCounter::Shuffles);
    }
    if (SceneObject* pickButton = gm.HandPick.get()) {
        // The pick component sits on the button and gets both the message overlay and the buy
        // popup, so both must be built by now.
        EnableLetterPick& pick = pickButton->addComponent<EnableLetterPick>();
        pick.Setup = setup.ref();
        pick.Popup = buy.ref();
        pick.gpm = &gm;
        pickButton->addComponent<LeterPickCounter>().Counter = &LevelSceneAids::countBadge(*pickButton);
        Ref<EnableLetterPick> self = pick.refAs<EnableLetterPick>();
        onPress(gm.HandPick, [self] {
            if (self) self->StartLetterPick();
        });
    }
}

} // namespace LevelSceneAids
