/*
 * Builds the level screen's popups, tutorial overlay, sound button and back key handling, and
 * wires them to the gameplay code. build first puts LevelEnd, LevelEndJar and LevelEndTutorials on
 * the GameplayManager's object; the builders then create their objects and store refs or pointers
 * to them in the fields of those components. Control runs the other way through callbacks: the
 * manager's hooks and the buttons call into the components. Most callbacks capture by plain
 * reference, so the components have to live as long as the buttons that call them.
 */
#include "game/scenes/LevelScenePopups.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiProperties.h"
#include "game/engagement/Rate.h"
#include "game/engagement/ShopController.h"
#include "game/engagement/ShopManager.h"
#include "game/play/EnableLetterPick.h"
#include "game/play/GameplayManager.h"
#include "game/play/LevelEnd.h"
#include "game/play/LevelEndDefinition.h"
#include "game/play/LevelEndJar.h"
#include "game/play/LevelEndPopup.h"
#include "game/play/LevelEndTutorials.h"
#include "game/play/LevelNumberShow.h"
#include "game/play/NextTaskNote.h"
#include "game/scenes/LocationScene.h"
#include "game/scenes/MainSceneIcons.h"
#include "game/scenes/ScreenBackKey.h"
#include "game/scenes/ShopItems.h"
#include "game/scenes/StoryPictures.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BackKey.h"
#include "game/shell/BalanceHold.h"
#include "game/shell/BalanceText.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuAnimations.h"
#include "game/shell/MenuManager.h"
#include "game/story/CollectionAnimation.h"

#include <memory>

using namespace wn;
using namespace UiKit;

namespace {

// "Empty" rests, "Bounce" swells once: the reward icons and the jar button.
std::shared_ptr<const AnimatorController> bounceAnimations(const char* bounceState) {
    // The caller names the swelling state, because the same motion is asked for under different
    // names: "Bounce" on the reward icons and tutorial arrows, "ExtraWordFound" on the jar button.
    // It starts and ends at scale 1, so going back to "Empty" shows no jump.
    auto c = std::make_shared<AnimatorController>("Bounce");
    AnimationClip rest("Empty", 0.01f);
    rest.addTrack("", AnimatedProperty::ScaleUniform).key(0, 1);
    AnimationClip bounce(bounceState, 0.35f);
    bounce.addTrack("", AnimatedProperty::ScaleUniform)
        .key(0, 1)
        .key(0.12f, 1.25f, Interpolation::EaseInOut)
        .key(0.35f, 1, Interpolation::EaseInOut);
    c->addState("Empty", std::move(rest));
    c->addState(bounceState, std::move(bounce));
    return c;
}

// The jar's "+N": hidden until a claim, then rises and fades.
std::shared_ptr<const AnimatorController> addCoinsAnimations() {
    // The alpha acts on the holder while the rise acts on its child "TextCoinsNumber", so jarPopup
    // must give the child that very name. The text climbs 100 units, from -40 to 60, over the full
    // 1.4 s; it is fully visible from 0.15 s to 1.0 s and fades during the rest of the climb.
    auto c = std::make_shared<AnimatorController>("AddCoins");
    AnimationClip idle("Idle", 0.01f);
    idle.addCustomTrack("", ui::alphaSetter()).key(0, 0);
    AnimationClip show("AddCoinsAnimation", 1.4f);
    show.addCustomTrack("", ui::alphaSetter()).key(0, 0).key(0.15f, 1).key(1.0f, 1).key(1.4f, 0);
    show.addTrack("TextCoinsNumber", AnimatedProperty::PositionY)
        .key(0, -40)
        .key(1.4f, 60, Interpolation::EaseInOut);
    c->addState("Idle", std::move(idle));
    c->addState("AddCoinsAnimation", std::move(show));
    return c;
}

// The border grows with the coin at 7% of its size but is never thinner than 3: 150 gives 10.5 and
// 70 gives 4.9, while sizes below about 43 stay at 3. Taps are let through, so a coin can lie on a
// button or panel without catching the press.
Image& coinFace(SceneObject& o, float size) {
    Image& c = panel(o, Palette::gold, Color::rgb(0xe8a326), size / 2, false);
    c.shape = Image::Shape::Circle;
    c.border = Image::Border{Color::rgb(0xfff0b8), std::max(3.0f, size * 0.07f)};
    c.raycastTarget = false;
    return c;
}

// The golden key the rooms show on their key counter and price badge: one
// picture of a key wherever the player meets one.
void keyFace(SceneObject& o) {
    Image& k = o.addComponent<Image>();
    k.setSprite(StoryPictures::key(o.context().textures));
    k.preserveAspect = true;
    k.raycastTarget = false;
}

SceneObject& header(SceneObject& card, const std::string& text, float y) {
    SceneObject& h = rect(card, "Header", {0, y}, {780, 120});
    Text& t = label(h, text, 86, Palette::coralDark, TextAnchor::MiddleCenter, "lobster");
    t.shadow = Text::Shadow{Color{0.4f, 0.1f, 0.05f, 0.18f}, {0, -4}};
    return h;
}

// The popup object carries the components and the card below it carries the visible parts.
// CollectionAnimation is handed the wallet, the reward icons and the flying sprites, and
// NextTaskNote its text and object. As in the other builders, popup() must supply an
// "AnimationHolder" child, since the result of find is used directly.
void levelFinishedPopup(SceneObject& popups, GameplayManager& gm, LevelEnd& end) {
    SceneObject& p = popup(popups, "LevelFinishedPopup", {900, 1040});
    SceneObject& card = *p.find("AnimationHolder");
    header(card, "Level Complete!", 420);
    SceneObject& level = rect(card, "LevelName", {0, 318}, {600, 80});
    label(level, "Level", 56, Palette::inkSoft);
    level.addComponent<LevelNumberShow>();

    CollectionAnimation& ca = p.addComponent<CollectionAnimation>();
    // The wallet: coins and keys the reward flies to.
    SceneObject& wallet = rect(card, "Wallet", {0, 190}, {760, 120});
    panel(wallet, Color::rgb(0x2a1d40, 0.12f), Color::rgb(0x2a1d40, 0.12f), 60, false).raycastTarget = false;
    SceneObject& coinCounter = rect(wallet, "CoinCollection", {-260, 0}, {86, 86});
    coinFace(coinCounter, 86);
    ca.CoinCollection = coinCounter.ref();
    // The animation keeps a plain pointer to this Text but a ref to the icon beside it. The label
    // must therefore not be destroyed or rebuilt while the popup lives, or the pointer has to be
    // set again.
    ca.TextCoinCurrent = &label(rect(wallet, "CoinsCurrent", {-110, 0}, {180, 90}), "0", 58, Palette::ink);
    SceneObject& keyCounter = rect(wallet, "KeyCollection", {110, 0}, {86, 86});
    keyFace(keyCounter);
    ca.KeyCollection = keyCounter.ref();
    ca.TextKeyCurrent = &label(rect(wallet, "KeysCurrent", {250, 0}, {160, 90}), "0", 58, Palette::ink);

    // The reward: what this level pays, counting down as it flies off.
    SceneObject& reward = rect(card, "Reward", {0, -50}, {760, 260});
    panel(reward, Palette::white, Palette::cream, 48, true).raycastTarget = false;
    SceneObject& gainedCoin = rect(reward, "GainedCoin", {-200, 20}, {150, 150});
    coinFace(gainedCoin, 150);
    gainedCoin.addComponent<Animator>(bounceAnimations("Bounce"));
    ca.GainedCoinImg = gainedCoin.ref();
    ca.TextCoinsGained =
        &label(rect(reward, "CoinsGained", {-200, -95}, {220, 70}), "15", 54, Palette::coralDark);
    SceneObject& gainedKey = rect(reward, "GainedKey", {200, 20}, {150, 150});
    keyFace(gainedKey);
    gainedKey.addComponent<Animator>(bounceAnimations("Bounce"));
    ca.GainedKeyImg = gainedKey.ref();
    ca.TextKeyGained = &label(rect(reward, "KeyGained", {200, -95}, {220, 70}), "1", 54, Palette::coralDark);
    // The flying sprites wait hidden under their icons.
    for (int n = 0; n < CollectionAnimation::coinCount; ++n) {
        // Each coin starts at the same spot as GainedCoin, {-200, 20}, so it seems to leave the
        // icon when it flies. If that icon is moved, these have to move with it. The array needs
        // at least coinCount slots.
        SceneObject& c = rect(reward, "Coin" + std::to_string(n), {-200, 20}, {70, 70});
        coinFace(c, 70);
        c.setActive(false);
        ca.Coins[size_t(n)] = c.ref();
    }
    // Shares its position with GainedKey for the same reason as the coins.
    SceneObject& key = rect(reward, "Key", {200, 20}, {80, 80});
    keyFace(key);
    key.setActive(false);
    ca.Key = key.ref();
    // Shown instead of the reward when the level was won before.
    SceneObject& note = rect(reward, "ReplayNote", {0, 0}, {700, 220});
    label(note, "Replay: this level was already won, so it pays no coins or key.", 46, Palette::inkSoft)
        .wrap = true;
    note.setActive(false);
    ca.ReplayNote = note.ref();

    // backKey finds this button by the path "AnimationHolder/HomeButton" and makes it the popup's
    // back control, so what happens here also happens on the back key.
    button(card, "HomeButton", "Home", {-200, -360}, {340, 140}, Palette::coral, Palette::coralDark, [&end] {
        end.PlayButtonClickSound();
        end.NextLevelPressed();
    });
    button(card, "NextButton", "Next Level", {200, -360}, {340, 140}, Palette::teal, Palette::tealDark,
           [&end] {
               end.PlayButtonClickSound();
               end.ContinuePLaying();
           });
    // Between the reward and the buttons: the room's next task can be paid now.
    SceneObject& nextTask = rect(card, "NextTaskNote", {0, -237}, {820, 96});
    Text& nextTaskText =
        label(nextTask, "", 38, Palette::tealDark, TextAnchor::MiddleCenter, "Quicksand-Bold");
    nextTaskText.wrap = true;
    nextTask.setActive(false);
    // The component sits on the popup and not on the note, which starts inactive; it gets the text
    // and the object separately so that it can fill the one and show the other.
    NextTaskNote& nextTaskNote = p.addComponent<NextTaskNote>();
    nextTaskNote.text = &nextTaskText;
    nextTaskNote.note = nextTask.ref();
    nextTaskNote.roomScenes = LocationScene::kNames;
    p.addComponent<LevelEndPopup>().collection = &ca;
    end.levelFinishedPopup = p.ref();
    (void)gm;
}

// Past the very last level: what the player can still do.
void allLevelsWonPopup(SceneObject& popups, LevelEnd& end) {
    // backKey sets up no control for this popup, unlike the pause, level-finished and rate ones.
    SceneObject& p = popup(popups, "AllLevelsWonPopup", {880, 860});
    SceneObject& card = *p.find("AnimationHolder");
    header(card, "All Levels Won!", 300);
    Text& body = label(rect(card, "Body", {0, 110}, {760, 240}),
                       "You have won every level. Replay any level from the level selection, "
                       "or carry on with the story in your rooms.",
                       44, Palette::ink);
    body.wrap = true;
    button(card, "ReplayLevelsButton", "Replay Levels", {0, -110}, {480, 130}, Palette::teal,
           Palette::tealDark, [&end] {
               end.PlayButtonClickSound();
               end.ReplayLevelsPressed();
           });
    button(card, "StoryRoomsButton", "Story Rooms", {0, -280}, {480, 130}, Palette::coral, Palette::coralDark,
           [&end] {
               end.PlayButtonClickSound();
               end.StoryRoomsPressed();
           });
    end.allLevelsWonPopup = p.ref();
}

void rateMenu(SceneObject& popups, LevelEnd& end) {
    SceneObject& p = popup(popups, "RateUsPopup", {860, 760});
    // A menu rather than a popup: it opens over the level-finished popup.
    if (Animator* a = p.getComponent<Animator>()) a->setController(MenuAnimations::popup());
    SceneObject& card = *p.find("AnimationHolder");
    header(card, "Enjoying Wordnest?", 250);
    Text& body = label(rect(card, "Body", {0, 70}, {740, 200}),
                       "Rate us in the store and get 200 coins as a thank you!", 46, Palette::ink);
    body.wrap = true;
    // Rate lives on the popup itself, and the button that captures it is a descendant of the same
    // object, so the two go away together.
    Rate& rate = p.addComponent<Rate>();
    button(card, "RateButton", "Rate", {0, -120}, {440, 130}, Palette::teal, Palette::tealDark, [&rate, &p] {
        rate.RateUsClicked();
        if (MenuManager::Instance) MenuManager::Instance->CloseMenu(&p);
    });
    // Later runs through LevelEnd::LaterClicked, while the Rate button closes the menu itself. The
    // back key must not take the Later path, which is why backKey gives this menu its own onBack.
    button(card, "LaterButton", "Later", {0, -280}, {360, 110}, Palette::coral, Palette::coralDark,
           [&end] { end.LaterClicked(); });
    end.RateUspopup = p.ref();
}

void pausePopup(SceneObject& popups, LevelEnd& end) {
    // The card holds its title and two buttons with an even margin around them.
    SceneObject& p = popup(popups, "PausePopup", {800, 640});
    SceneObject& card = *p.find("AnimationHolder");
    // The margin in numbers: the title reaches 200 + 60 = 260 above the middle and the Home button
    // 190 + 70 = 260 below it, which leaves 60 at each end of the 640 high card.
    header(card, "Paused", 200);
    // The name is looked up by backKey, which makes Resume the back control of this popup.
    button(card, "ResumeButton", "Resume", {0, 0}, {480, 140}, Palette::teal, Palette::tealDark, [&end] {
        end.PlayButtonClickSound();
        end.ContinueGame();
    });
    button(card, "HomeButton", "Home", {0, -190}, {480, 140}, Palette::coral, Palette::coralDark, [&end] {
        end.PlayButtonClickSound();
        end.HomeButtonClicked();
    });
    end.pausePopup = p.ref();
}

void shopPopup(SceneObject& popups, GameplayManager& gm, LevelEnd& end) {
    SceneObject& p = popup(popups, "ShopMenu", {860, 1220});
    SceneObject& card = *p.find("AnimationHolder");
    header(card, "Coin Shop", 500);
    SceneObject& holder = rect(card, "CoinsHolder", {0, 330}, {460, 130});
    panel(holder, Color::rgb(0x2a1d40, 0.12f), Color::rgb(0x2a1d40, 0.12f), 64, false).raycastTarget = false;
    coinFace(rect(holder, "Coin", {-140, 0}, {90, 90}), 90);
    Text& count = label(rect(holder, "CoinsNumberTextShop", {50, 0}, {260, 110}), "0", 70, Palette::ink);
    p.addComponent<ShopController>().CoinsCount = &count;
    // The shop's controller and the manager both point at this one label. If the counter is ever
    // replaced, both pointers have to be changed.
    gm.coinsTextShop = &count;

    // The coins-gained show runs on the always-active popup layer: the rate
    // prompt plays it while the shop itself is closed.
    ShopManager& shop = popups.addComponent<ShopManager>();
    ShopItems::watchVideoItem(card, shop, {0, 165});
    ShopItems::keyForCoinsItem(card, {0, 10});
    Text& pitch = label(rect(card, "RatePitch", {0, -130}, {740, 120}),
                        "Like the game? Tell others in the store.", 42, Palette::inkSoft);
    pitch.wrap = true;
    // Goes through the ShopManager, not through the Rate component that the rate popup uses, so a
    // change to one rating path does not reach the other.
    button(card, "RateButton", "Rate us", {0, -270}, {440, 130}, Palette::teal, Palette::tealDark,
           [&shop, &end] {
               end.PlayButtonClickSound();
               shop.RateBtnClicked();
           });
    button(card, "BackButton", "Back", {0, -480}, {360, 120}, Palette::coral, Palette::coralDark, [&end] {
        end.PlayButtonClickSound();
        end.CloseShop();
    });
    // The coins-gained show other screens' payouts use (the rate prompt's 200).
    SceneObject& gained = fill(popups, "AddCoinsAnimationHolder");
    SceneObject& gcard = rect(gained, "AnimationHolder", {0, 200}, {520, 200});
    panel(gcard, Palette::cream, Palette::creamShade, 60, true);
    SceneObject& gh = rect(gcard, "CoinsHolder", {0, 0}, {480, 160});
    coinFace(rect(gh, "Coin", {-150, 0}, {100, 100}), 100);
    // No pointer to this Text is kept; ShopManager receives only the outer holder. Code that sets
    // the number has to find it by name below that holder, so the names and the nesting here
    // should be changed with care.
    label(rect(gh, "CoinsNumberTextShop", {50, 0}, {280, 140}), "0", 84, Palette::coralDark);
    gained.setActive(false);
    shop.addCoinsAnimationHolder = gained.ref();
    end.shopMenu = p.ref();
}

void jarPopup(SceneObject& popups, GameplayManager& gm, LevelEnd& end, LevelEndJar& jar) {
    // LevelEndJar receives a ref to this popup and nothing else: not the bar, its text, the claim
    // button, the particles or the "+N". Whatever it needs of them it has to look up, so treat the
    // object names and their nesting in this builder as part of the interface between the two.
    SceneObject& p = popup(popups, "ExtraWordsPopup", {820, 820});
    SceneObject& card = *p.find("AnimationHolder");
    SceneObject& bg = fill(card, "Background");
    header(bg, "Bonus Jar", 290);
    Text& body = label(rect(bg, "Body", {0, 150}, {720, 130}),
                       "Find extra words to fill the jar, then claim its coins.", 42, Palette::inkSoft);
    body.wrap = true;
    SceneObject& bar = rect(bg, "ProgressBarHolder", {0, 0}, {640, 90});
    SceneObject& barAnim = fill(bar, "AnimationHolder");
    SceneObject& ph = fill(barAnim, "ProgressHolder");
    panel(ph, Color::rgb(0x2a1d40, 0.15f), Color::rgb(0x2a1d40, 0.15f), 45, false).raycastTarget = false;
    SceneObject& sprite = fill(ph, "ProgressSprite");
    Image& fillImg = panel(sprite, Palette::gold, Color::rgb(0xe8a326), 45, false);
    // A filled image shows progress by drawing a part of itself from one side. The sprite keeps
    // the bar's full size, and its rounded shape is not squeezed at low values.
    fillImg.type = Image::Type::Filled;
    fillImg.fillMethod = FillMethod::Horizontal;
    fillImg.raycastTarget = false;
    label(fill(ph, "Text"), "0/4", 52, Palette::ink);
    Button& claim = button(bg, "BtnClaim", "Claim", {0, -150}, {400, 130}, Palette::teal, Palette::tealDark,
                           [&jar] { jar.ClaimBonus(); });
    // Starts hidden, and nothing in this builder shows it again; that is left to the jar.
    claim.object().setActive(false);
    // The menu manager closes the popup if there is one; otherwise the object is simply switched
    // off. CloseBonusCoinsPopup stands after the whole if and else, so it runs on both paths, and
    // always after the popup has been told to close.
    button(bg, "BtnClose", "Close", {0, -300}, {320, 110}, Palette::coral, Palette::coralDark,
           [&p, &jar, &end] {
               end.PlayButtonClickSound();
               if (MenuManager::Instance)
                   MenuManager::Instance->ClosePopUpMenu(&p);
               else
                   p.setActive(false);
               jar.CloseBonusCoinsPopup();
           });

    SceneObject& particle = rect(p, "CoinsParticle", {0, 0}, {10, 10});
    ParticleSystem& ps = particle.addComponent<ParticleSystem>();
    // Nothing is emitted until someone plays the system. With a rate of 0 and no looping, the
    // single burst of 40 at time 0 is the whole effect, so one play gives one shower of coins.
    ps.playOnEnable = false;
    ps.settings.rate = 0;
    ps.settings.looping = false;
    ps.settings.bursts = {{0, 40}};
    ps.settings.lifetimeMin = 0.5f;
    ps.settings.lifetimeMax = 1.0f;
    ps.settings.speedMin = 200;
    ps.settings.speedMax = 600;
    ps.settings.coneDeg = 360;
    ps.settings.sizeStart = 40;
    ps.settings.sizeEnd = 6;
    ps.settings.colorStart = Palette::gold;
    // Fades to the same gold with alpha 0 and not to a plain transparent colour, so the coins keep
    // their hue while they vanish.
    ps.settings.colorEnd = Palette::gold.withAlpha(0);
    SceneObject& add = rect(p, "AddCoinsHolder", {0, 480}, {400, 160});
    // The group starts at alpha 0, so that the "+0" is not seen even before the animator's Idle
    // state has been applied.
    add.addComponent<CanvasGroup>().setAlpha(0);
    Text& plus =
        label(fill(add, "TextCoinsNumber"), "+0", 110, Palette::gold, TextAnchor::MiddleCenter, "lobster");
    plus.outline = Text::Outline{Color::rgb(0x7a3b2e), 5};
    add.addComponent<Animator>(addCoinsAnimations());
    jar.extraWordsPopup = p.ref();

    // The jar button is built elsewhere and may be absent. In that case no tap listener is added
    // and the manager's animator pointer is left as it was, so code using that pointer has to
    // allow for it.
    if (SceneObject* b = gm.ExtraWords.get()) {
        if (Button* btn = b->getComponent<Button>())
            btn->onClick.addListener([&jar] { jar.ExtraButtonClicked(); });
        gm.wordIntoCookieJarAnimator = &b->addComponent<Animator>(bounceAnimations("ExtraWordFound"));
    }
}

// A dim veil under the aid buttons, a card with the message and an OK that
// dismisses it, and one arrow on each aid button: the arrow is the button's
// child, so it stays on its button wherever the layout puts it.
void tutorialOverlay(SceneObject& root, GameplayManager& gm, LevelEndTutorials& tut) {
    SceneObject& black = fill(root, "TutBlack");
    Image& dim = black.addComponent<Image>();
    dim.color = Color{0.05f, 0.02f, 0.08f, 0.55f};
    dim.raycastTarget = false; // the aid buttons stay pressable through it
    black.setActive(false);
    // Just under the aids, so the button it points at stays bright.
    if (SceneObject* aids = root.findOptional("Aids")) black.setSiblingIndex(aids->siblingIndex());
    tut.tutBlack = black.ref();

    // Over the board's lower part, clear of the circle, the strip and the buttons.
    SceneObject& box = rect(root, "TutBox", {0, 1130}, {940, 330}, {0.5f, 0});
    panel(box, Palette::cream, Palette::creamShade, 44, true).border = Image::Border{Palette::gold, 6};
    box.setActive(false);
    tut.tutBox = box.ref();
    SceneObject& text = rect(box, "TutText", {0, 50}, {860, 200});
    Text& t = label(text, "", 46, Palette::ink);
    t.wrap = true;
    // The text is switched off separately from its box, so showing a message means activating both
    // of them.
    text.setActive(false);
    tut.tutText = &t;
    // Unlike most callbacks here, this one holds a checked ref by value: a press after the
    // tutorials component has gone does nothing.
    Ref<LevelEndTutorials> self = tut.refAs<LevelEndTutorials>();
    button(box, "OkButton", "OK", {0, -100}, {220, 96}, Palette::teal, Palette::tealDark, [self] {
        if (self) self->DisableAll();
    });

    // TutArrow1..4 point at ExtraWords, Hints, Shuffle and HandPick.
    const Ref<SceneObject>* targets[4] = {&gm.ExtraWords, &gm.Hints, &gm.Shuffle, &gm.HandPick};
    for (int n = 0; n < 4; ++n) {
        SceneObject* b = targets[n]->get();
        // A missing button is skipped without shifting the others. If Shuffle (n = 2) is absent,
        // HandPick still gets "TutArrow4" in slot 3 and slot 2 stays empty, so readers of
        // TutArrows must check each ref.
        if (!b) continue;
        SceneObject& arrow = rect(*b, "TutArrow" + std::to_string(n + 1), {0, 125}, {90, 90});
        label(arrow, "v", 110, Palette::gold, TextAnchor::MiddleCenter, "Quicksand-Bold").outline =
            Text::Outline{Color::rgb(0x7a3b2e), 5};
        arrow.addComponent<Animator>(bounceAnimations("Bounce")).play("Bounce");
        arrow.setActive(false);
        tut.TutArrows[size_t(n)] = arrow.ref();
    }
}

// The meaning of a found word, opened by tapping its row.
void definitionPopup(SceneObject& popups, GameplayManager& gm, LevelEnd& end) {
    SceneObject& p = popup(popups, "DefinitionPopup", {880, 700});
    SceneObject& card = *p.find("AnimationHolder");
    // Placed on the manager's object and not on the popup, so that the component is there whether
    // or not the popup is active.
    LevelEndDefinition& def = gm.object().addComponent<LevelEndDefinition>();
    def.popup = p.ref();
    Text& word = label(rect(card, "Word", {0, 250}, {780, 120}), "", 84, Palette::coralDark,
                       TextAnchor::MiddleCenter, "lobster");
    def.wordText = &word;
    Text& body =
        label(rect(card, "Definition", {0, 20}, {760, 320}), "", 42, Palette::ink, TextAnchor::UpperLeft);
    body.wrap = true;
    def.definitionText = &body;
    button(card, "CloseButton", "Close", {0, -250}, {340, 120}, Palette::teal, Palette::tealDark,
           [&def, &end] {
               end.PlayButtonClickSound();
               def.CloseDefinition();
           });
}

// The sound button beside pause; the off marker moves onto it.
void soundButton(SceneObject& root, GameplayManager& gm, LevelEnd& end) {
    SceneObject* bar = root.findOptional("TopBar");
    // Without a top bar this returns before the coin counter is reached too, so there is then
    // neither a sound button nor a tap on the coins that opens the shop.
    if (!bar) return;
    Button& b =
        button(*bar, "SoundButton", "", {-300, 0}, {112, 112}, Palette::teal, Palette::tealDark, [&end] {
            // The toggle comes before the click sound, the reverse of the order in the other
            // buttons, so the click is requested with the new setting already in place.
            end.ToggleSound();
            end.PlayButtonClickSound();
        });
    SceneObject& note = rect(b.object(), "Icon", {0, 0}, {64, 64});
    Image& img = note.addComponent<Image>();
    // This sprite depends on MainSceneIcons::generate, which build calls ahead of all the
    // builders.
    img.setSprite(MainSceneIcons::sound);
    img.preserveAspect = true;
    img.color = Palette::white;
    img.raycastTarget = false;
    // The off marker sits on the button's corner, so the speaker stays readable.
    if (SceneObject* off = gm.soundOffImageHolder.get()) {
        // The marker is moved to its new parent first, because the position set next is relative
        // to the parent. Making it the last sibling puts it above the speaker icon, which was
        // added to the button earlier.
        off->setParent(&b.object(), false);
        off->rectTransform()->anchoredPosition = {38, -38};
        off->rectTransform()->sizeDelta = {52, 52};
        off->setAsLastSibling();
    }
    // The coin counter opens the shop.
    if (SceneObject* coins = bar->findOptional("Coins")) {
        // The counter's plate takes the tap (it was built as a display only).
        if (Image* plate = coins->getComponent<Image>()) plate->raycastTarget = true;
        Button& shop = coins->addComponent<Button>();
        shop.onClick.addListener([&end] {
            end.PlayButtonClickSound();
            end.OpenShop();
        });
    }
}

// Back on the level screen: the top popup closes (Resume on the pause popup,
// Home on the level-finished one, the rate prompt closes without its "later"
// advertisement), a waiting letter pick is cancelled, an aid tutorial is put
// away, and otherwise the pause popup opens, without the pause button's ad.
void backKey(GameplayManager& gm, LevelEnd& end, LevelEndTutorials& tut) {
    // Finds the named button under the popup's card and sets it as the menu's back control. If the
    // popup, its Menu or the button is not found, nothing is set and nothing is reported, so
    // renaming a button in its builder silently changes what the back key does.
    auto backTo = [](const Ref<SceneObject>& popup, const char* control) {
        if (SceneObject* p = popup.get())
            if (Menu* m = p->getComponent<Menu>())
                if (SceneObject* c = p->findOptional(std::string("AnimationHolder/") + control))
                    m->backControl = c->ref();
    };
    backTo(end.pausePopup, "ResumeButton");
    backTo(end.levelFinishedPopup, "HomeButton");
    if (SceneObject* rate = end.RateUspopup.get())
        if (Menu* m = rate->getComponent<Menu>()) {
            // The callback holds a ref, not a raw pointer, and tests both it and the manager when
            // it runs: either may be gone by then.
            Ref<SceneObject> self = rate->ref();
            m->onBack = [self] {
                if (MenuManager::Instance && self) MenuManager::Instance->CloseMenu(self.get());
            };
        }

    BackKey& back = ScreenBackKey::add(gm.object());
    // The back key counts as busy for as long as the click blocker is up, so it is held off
    // together with the taps.
    back.busy.push_back([&gm] { return gm.clicksBlocker && gm.clicksBlocker->activeInHierarchy(); });
    // The steps are pushed in order of priority, and each returns whether it made use of the key
    // press. This one says no if the pick button or its component is missing, or if
    // CancelLetterPick returns false.
    back.steps.push_back([&gm] {
        SceneObject* pick = gm.HandPick.get();
        EnableLetterPick* e = pick ? pick->getComponent<EnableLetterPick>() : nullptr;
        return e && e->CancelLetterPick();
    });
    back.steps.push_back([&gm, &tut] {
        // The veil serves as the sign that a tutorial is showing. Its own active flag would not
        // do, as a parent could be hidden, so the whole hierarchy is asked.
        if (!tut.tutBlack || !tut.tutBlack->activeInHierarchy()) return false;
        if (LevelEndTutorials* t = LevelEndTutorials::of(gm)) t->DisableAll();
        return true;
    });
    // Has to stay last: it returns true unconditionally, so a step added after it would never get
    // its turn. It calls OpenPausePopup, whereas the manager's pause request is wired to
    // PauseGame.
    back.steps.push_back([&end] {
        end.OpenPausePopup();
        return true;
    });
}

} // namespace

namespace LevelScenePopups {

void build(Scene& scene, SceneObject& root, GameplayManager& gm) {
    MainSceneIcons::generate(scene.context().textures);
    SceneObject& gmObj = gm.object();
    // These three come first because the builders take them by reference. They share the manager's
    // object, so the hooks set on the manager just below do not point at something with a
    // different lifetime.
    LevelEnd& end = gmObj.addComponent<LevelEnd>();
    LevelEndJar& jar = gmObj.addComponent<LevelEndJar>();
    LevelEndTutorials& tut = gmObj.addComponent<LevelEndTutorials>();
    gm.onLevelFinished = [&end] { end.LevelFinished(); };
    gm.onPauseRequested = [&end] { end.PauseGame(); };
    gm.onCheckForTutorials = [&tut] { tut.CheckForTutorials(); };

    // Uses the layer that the screen has already built, and creates one only if there is none, so
    // the builders can rely on a valid object.
    SceneObject* popups = root.findOptional("PopUps");
    if (!popups) popups = &fill(root, "PopUps");
    tutorialOverlay(root, gm, tut);
    soundButton(root, gm, end);
    // The reward show holds the paid reward back on every counter of the screen.
    popups->addComponent<BalanceHold>();
    levelFinishedPopup(*popups, gm, end);
    allLevelsWonPopup(*popups, end);
    pausePopup(*popups, end);
    shopPopup(*popups, gm, end);
    jarPopup(*popups, gm, end, jar);
    // Built after the level-finished popup and thus a later sibling in the same layer, which suits
    // a menu that opens on top of it.
    rateMenu(*popups, end);
    definitionPopup(*popups, gm, end);
    // Must follow the popup builders: it reads the pause, level-finished and rate refs that they
    // store in LevelEnd. Called earlier it would find them empty and skip them without a word.
    backKey(gm, end, tut);
}

} // namespace LevelScenePopups
