/*
 * Builds the animator controllers for the level screen's target tiles, offered letters,
 * selected-letters strip, praise text and loading cover. Small property setters turn a track's
 * number into a colour, a switch or an alpha; pose and reveal combine them into tile clips, and
 * the builders below add clips to a new controller under state names and return it as shared and
 * const. Nothing is kept between calls. States, child paths such as "LetterImage" and events are
 * tied to the rest of the screen by plain strings, so a renamed one has to change wherever it is
 * used.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/UiKit.h"

using namespace wn;
using namespace UiKit;

namespace {

// Tile faces: a soft hollow slot while hidden, a solid cream tile once shown,
// gold for the letters that pay a coin.
constexpr Color kSlot = Color::rgb(0xcbb3c6); // opaque, so no shadow shows through
constexpr Color kSolvedTop = Palette::cream;
constexpr Color kGold = Palette::gold;

// Both colours are captured by value, so the setter can outlive this call. Top and bottom of the
// gradient get the same colour, which keeps the face flat. With from equal to to, v makes no
// difference, which is how pose holds a face still.
PropertySetter tileColor(Color from, Color to) {
    return [from, to](SceneObject& o, float v) {
        if (Image* img = o.getComponent<Image>()) {
            img->color = Color::lerp(from, to, v);
            img->gradientBottom = Color::lerp(from, to, v);
        }
    };
}
// Turns a number into a switch at 0.5. The tracks key it with Constant interpolation, so the
// letter flips exactly at a key and not halfway between two.
PropertySetter textOn() {
    return [](SceneObject& o, float v) {
        if (Text* t = o.getComponent<Text>()) t->setEnabled(v >= 0.5f);
    };
}
// Touches the alpha alone, so the glow keeps whatever colour the letter already has.
PropertySetter textAlpha() {
    return [](SceneObject& o, float v) {
        if (Text* t = o.getComponent<Text>()) t->color.a = v;
    };
}
// Here v is the alpha and the colour is fixed. Keying 1 therefore also undoes a half-faded alpha
// left behind by the Hinted glow.
PropertySetter textColor(Color c) {
    return [c](SceneObject& o, float v) {
        if (Text* t = o.getComponent<Text>()) t->color = c.withAlpha(v);
    };
}
PropertySetter groupAlpha() {
    return [](SceneObject& o, float v) {
        if (CanvasGroup* g = o.getComponent<CanvasGroup>()) g->setAlpha(v);
    };
}

// One pose held for the whole state.
AnimationClip pose(const char* name, Color face, bool letter, Color letterColor, bool coin) {
    // Face, letter, coin and scale are all keyed although nothing moves: a tile entering this
    // state from another one must drop what that state left on it.
    AnimationClip c(name, 0.05f);
    c.addCustomTrack("", tileColor(face, face)).key(0, 1);
    c.addCustomTrack("LetterImage", textOn()).key(0, letter ? 1.0f : 0.0f, Interpolation::Constant);
    c.addCustomTrack("LetterImage", textColor(letterColor)).key(0, 1);
    c.addTrack("Coin", AnimatedProperty::Active).key(0, coin ? 1.0f : 0.0f, Interpolation::Constant);
    c.addTrack("", AnimatedProperty::ScaleUniform).key(0, 1);
    return c;
}

// A reveal: the tile turns edge-on, comes back as its new face and settles
// with a small bounce.
AnimationClip reveal(const char* name, Color from, Color to, float lift) {
    // ScaleX closes to 0 at 0.15 s and is open again at 0.3 s, the moment ScaleY peaks at lift;
    // with a lift of 1.12 the tile stands 12% too tall there and settles to 1 by 0.45 s.
    AnimationClip c(name, 0.45f);
    c.addTrack("", AnimatedProperty::ScaleX)
        .key(0, 1, Interpolation::EaseInOut)
        .key(0.15f, 0, Interpolation::EaseInOut)
        .key(0.3f, 1);
    c.addTrack("", AnimatedProperty::ScaleY)
        .key(0, 1)
        .key(0.3f, lift, Interpolation::EaseInOut)
        .key(0.45f, 1);
    // Constant holds the old face until 0.15 s and then jumps. The tile has no width at that
    // instant, so neither this change nor the letter switching on with it is seen. Moving one of
    // these keys means moving the ScaleX key too.
    c.addCustomTrack("", tileColor(from, to)).key(0, 0, Interpolation::Constant).key(0.15f, 1);
    c.addCustomTrack("LetterImage", textOn())
        .key(0, 0, Interpolation::Constant)
        .key(0.15f, 1, Interpolation::Constant);
    c.addCustomTrack("LetterImage", textColor(Palette::ink)).key(0, 1);
    c.addTrack("Coin", AnimatedProperty::Active).key(0, 0, Interpolation::Constant);
    return c;
}

} // namespace

namespace LevelScene {

std::shared_ptr<const AnimatorController> tileAnimations() {
    auto c = std::make_shared<AnimatorController>("TargetLetter");
    c->addState("Empty", pose("Empty", kSlot, false, Palette::ink, false));
    // A hidden tile that pays a coin: a gold coin breathes in its slot.
    AnimationClip bonus("BonusLetterIdle", 1.4f, true);
    bonus.addCustomTrack("", tileColor(kSlot, kSlot)).key(0, 1);
    bonus.addCustomTrack("LetterImage", textOn()).key(0, 0, Interpolation::Constant);
    bonus.addTrack("Coin", AnimatedProperty::Active).key(0, 1, Interpolation::Constant);
    // The first and last keys are both 0.85, so the loop has no jump at its seam.
    bonus.addTrack("Coin", AnimatedProperty::ScaleUniform)
        .key(0, 0.85f, Interpolation::EaseInOut)
        .key(0.7f, 1.05f, Interpolation::EaseInOut)
        .key(1.4f, 0.85f);
    c->addState("BonusLetterIdle", bonus);
    // A hinted letter shows through its slot and glows.
    AnimationClip hinted = AnimationClip::glowPulse("LetterImage", textAlpha(), 0.45f, 1.0f, 1.2f);
    hinted.name = "Hinted";
    hinted.addCustomTrack("", tileColor(kSlot, kSlot)).key(0, 1);
    hinted.addCustomTrack("LetterImage", textOn()).key(0, 1, Interpolation::Constant);
    c->addState("Hinted", hinted);
    // The three reveals start from the same slot colour and differ in lift and end colour: 1.12
    // for a plain letter, 1.2 for a hinted one, 1.25 and gold for a bonus one.
    c->addState("Solved", reveal("Solved", kSlot, kSolvedTop, 1.12f));
    c->addState("HintedSolved", reveal("HintedSolved", kSlot, kSolvedTop, 1.2f));
    c->addState("BonusLetterSolved", reveal("BonusLetterSolved", kSlot, kGold, 1.25f));
    return c;
}

std::shared_ptr<const AnimatorController> offeredLetterAnimations() {
    auto c = std::make_shared<AnimatorController>("OfferedLetter");
    AnimationClip idle("Idle", 0.05f);
    idle.addTrack("", AnimatedProperty::ScaleUniform).key(0, 1);
    c->addState("Idle", idle);
    // Waiting bonus letters sit small and pale until they fly in.
    AnimationClip wait("BonusLetterIdle", 0.05f);
    // Scale 0 leaves nothing to see until another state scales the letter up again.
    wait.addTrack("", AnimatedProperty::ScaleUniform).key(0, 0);
    c->addState("BonusLetterIdle", wait);
    AnimationClip in = AnimationClip::pop("", 0.5f, 1.25f);
    in.name = "BonusIdleToPosition";
    c->addState("BonusIdleToPosition", in);
    AnimationClip shuffle("Shuffle", 1.0f);
    shuffle.addTrack("", AnimatedProperty::ScaleUniform)
        .key(0, 1, Interpolation::EaseInOut)
        .key(0.4f, 0.2f, Interpolation::EaseInOut)
        .key(1.0f, 1);
    c->addState("Shuffle", shuffle);
    return c;
}

std::shared_ptr<const AnimatorController> stripAnimations() {
    auto c = std::make_shared<AnimatorController>("SelectedLetters");
    AnimationClip hidden("Hidden", 0.05f);
    hidden.addCustomTrack("", groupAlpha()).key(0, 0);
    c->addState("Hidden", hidden);
    AnimationClip visible("SelectedLettersVisibleIdle", 0.12f);
    // The scale and PositionX keys bring the strip back after AdditionalWord, which ends at scale
    // 0.3 and 380 to the left.
    visible.addCustomTrack("", groupAlpha()).key(0, 0.4f).key(0.12f, 1);
    visible.addTrack("", AnimatedProperty::ScaleUniform).key(0, 1);
    visible.addTrack("", AnimatedProperty::PositionX).key(0, 0);
    c->addState("SelectedLettersVisibleIdle", visible);

    // Judgements end faded out, and hand the tiles back with DeactivateLetters.
    auto ending = [](AnimationClip& clip, float fadeFrom) {
        // Reads clip.duration, so the final duration must be set before this is called.
        // CorrectWord starts as a 0.3 s pop: without the change to 0.75 first, its fade would end
        // at 0.3, before its start at 0.4. The event sits on the last moment, when the strip is
        // already transparent.
        clip.addCustomTrack("", groupAlpha()).key(0, 1).key(fadeFrom, 1).key(clip.duration, 0);
        clip.addEvent(clip.duration, "DeactivateLetters");
    };
    AnimationClip correct = AnimationClip::pop("", 0.3f, 1.18f);
    correct.name = "CorrectWord";
    correct.duration = 0.75f;
    correct.addTrack("", AnimatedProperty::PositionY).key(0.3f, 0).key(0.75f, 120, Interpolation::EaseInOut);
    ending(correct, 0.4f);
    c->addState("CorrectWord", correct);

    AnimationClip extra("AdditionalWord", 0.8f);
    extra.addTrack("", AnimatedProperty::ScaleUniform)
        .key(0, 1)
        .key(0.2f, 1.1f)
        .key(0.8f, 0.3f, Interpolation::EaseInOut);
    extra.addTrack("", AnimatedProperty::PositionX).key(0.2f, 0).key(0.8f, -380, Interpolation::EaseInOut);
    ending(extra, 0.5f);
    c->addState("AdditionalWord", extra);

    AnimationClip again("AlreadyFoundWord", 0.7f);
    again.addTrack("", AnimatedProperty::ScaleUniform)
        .key(0, 1)
        .key(0.12f, 0.92f)
        .key(0.24f, 1.04f)
        .key(0.36f, 1);
    ending(again, 0.45f);
    c->addState("AlreadyFoundWord", again);

    AnimationClip wrong = AnimationClip::shake("", 0.45f, 28, 4, 0);
    wrong.name = "WrongWord";
    wrong.duration = 0.7f;
    ending(wrong, 0.45f);
    c->addState("WrongWord", wrong);
    return c;
}

std::shared_ptr<const AnimatorController> praiseAnimations() {
    auto c = std::make_shared<AnimatorController>("Praise");
    AnimationClip hidden("Hidden", 0.05f);
    hidden.addCustomTrack("", groupAlpha()).key(0, 0);
    c->addState("Hidden", hidden);
    AnimationClip show = AnimationClip::pop("", 0.35f, 1.15f);
    show.name = "GameTextAnimation";
    show.duration = 1.3f;
    show.addCustomTrack("", groupAlpha()).key(0, 1).key(0.9f, 1).key(1.3f, 0);
    // A short rise: the word stays in its band above the strip.
    show.addTrack("", AnimatedProperty::PositionY).key(0, 0).key(1.3f, 12);
    c->addState("GameTextAnimation", show);
    return c;
}

std::shared_ptr<const AnimatorController> coverAnimations() {
    auto c = std::make_shared<AnimatorController>("LoadingCover");
    AnimationClip depart("Depart", 0.9f);
    depart.addCustomTrack("", groupAlpha()).key(0, 1).key(0.9f, 0, Interpolation::EaseInOut);
    // Both events are raised as the fade begins, not after its 0.9 s.
    depart.addEvent(0, "PlayLoadingDepartSound");
    depart.addEvent(0, "DisableLoadingHolder");
    c->addState("Depart", depart);
    // Leaving: covers the screen quickly and holds until the scene changes.
    AnimationClip arrive("Arrive", 0.3f);
    arrive.addCustomTrack("", groupAlpha()).key(0, 0).key(0.3f, 1, Interpolation::EaseInOut);
    c->addState("Arrive", arrive);
    return c;
}

} // namespace LevelScene
