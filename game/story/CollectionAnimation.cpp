#include "game/story/CollectionAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TweenSystem.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/core/Wallet.h"
#include "game/shell/AudioController.h"
#include "game/shell/CounterText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// A sprite counts as arrived when it sits this close to its counter. Placing a
// UI object at a world point and reading it back goes through two matrices,
// so demanding bit-equal floats could leave a coin hovering on its counter for
// ever; a thousandth of a unit is far below a pixel on any screen.
constexpr float kArrivalTolerance = 1e-3f;

void show(wn::Text* text, std::int32_t value) {
    if (text) CounterText::show(*text, value);
}

} // namespace

bool CollectionAnimation::secondaryGame() const {
    return Keys::isFlagSet(*context().prefs, SharedPreferences::FromLevelScreen, FlagMarker::True);
}

void CollectionAnimation::onEnable() {
    // Every showing starts from the wallet as it is now.
    if (secondaryGame() && TextKeyGained) TextKeyGained->setText("0");
    GainedCoins = replay ? 0 : Economy::current().levelRewardCoins;
    GainedKeys = replay ? 0 : Economy::current().levelRewardKeys;
    if (ReplayNote) ReplayNote->setActive(replay);
    for (const wn::Ref<wn::SceneObject>& o : {GainedCoinImg, GainedKeyImg})
        if (o) o->setActive(!replay);
    for (wn::Text* t : {TextCoinsGained, TextKeyGained})
        if (t) t->object().setActive(!replay);
    Wallet wallet(*context().prefs);
    CurrentCoins = wallet.coins();
    Currentkeys = wallet.keys();
    showCounts();
    show(TextCoinsGained, GainedCoins);
    if (!secondaryGame()) show(TextKeyGained, GainedKeys);
    started_ = false;
}

void CollectionAnimation::start() {
    Step2 = step / 3.0f;
}

void CollectionAnimation::showCounts() {
    show(TextCoinCurrent, CurrentCoins);
    show(TextKeyCurrent, Currentkeys);
}

void CollectionAnimation::Startanimating() {
    // One payout per showing: a popup event that fires twice must not pay twice.
    if (started_) {
        wn::log::warning("CollectionAnimation: the reward of this showing is already being paid");
        return;
    }
    started_ = true;
    if (anim) anim->play("Buttons");
    if (replay) return; // nothing to pay, nothing to fly
    startRoutine(Animation(), "Animation");
}

wn::Routine CollectionAnimation::Animation() {
    playOn(GainedCoinImg, "Bounce");
    // Paid before anything moves, so leaving the popup early loses only the show.
    Wallet wallet(*context().prefs);
    const bool secondary = secondaryGame();
    wallet.add(WalletCounter::Coins, Economy::current().levelRewardCoins);
    if (!secondary) wallet.add(WalletCounter::Keys, Economy::current().levelRewardKeys);
    startCoin(0);
    countOneCoin();
    co_await wn::waitSeconds(coinInterval);
    for (int i = 1; i < coinCount; ++i) {
        countOneCoin();
        startCoin(i);
        co_await wn::waitSeconds(coinInterval);
    }
    playOn(GainedCoinImg, "Empty");
    co_await wn::waitSeconds(0.3);
    if (secondary) {
        if (TextKeyGained) TextKeyGained->setText("0");
        co_return;
    }
    startKey();
    playOn(GainedKeyImg, "Bounce");
    co_await wn::waitSeconds(0.1);
    playOn(GainedKeyImg, "Empty");
    ++Currentkeys;
    show(TextKeyCurrent, Currentkeys);
    --GainedKeys;
    show(TextKeyGained, GainedKeys);
}

void CollectionAnimation::countOneCoin() {
    ++CurrentCoins;
    show(TextCoinCurrent, CurrentCoins);
    --GainedCoins;
    show(TextCoinsGained, GainedCoins);
}

void CollectionAnimation::startCoin(int i) {
    wn::SceneObject* coin = Coins[size_t(i)].get();
    if (!coin) {
        wn::log::warning("CollectionAnimation: coin sprite " + std::to_string(i) + " is missing");
        return;
    }
    // Coins wait hidden under the reward icon and appear as they take off.
    if (!coin->activeSelf()) coin->setActive(true);
    coinFlights_[size_t(i)] = {coin->transform().position(), coin->transform().localScale(), 0};
    animateCoin[size_t(i)] = true;
}

void CollectionAnimation::startKey() {
    wn::SceneObject* key = Key.get();
    if (!key) {
        wn::log::warning("CollectionAnimation: the key sprite is missing");
        return;
    }
    if (!key->activeSelf()) key->setActive(true);
    keyFlight_ = {key->transform().position(), key->transform().localScale(), 0};
    animateKey = true;
}

void CollectionAnimation::update() {
    if (animateKey) {
        wn::SceneObject* key = Key.get();
        wn::SceneObject* target = KeyCollection.get();
        if (!key) {
            animateKey = false;
        } else if (target && fly(*key, keyFlight_, *target, Step2, arcHeight * 0.6f)) {
            // The key lands quietly; the key counter still gives a little bump.
            animateKey = false;
            arrive(target);
            ++landed_;
        }
    }
    for (int i = 0; i < coinCount; ++i) {
        if (!animateCoin[size_t(i)]) continue;
        wn::SceneObject* coin = Coins[size_t(i)].get();
        wn::SceneObject* target = CoinCollection.get();
        if (!coin) {
            animateCoin[size_t(i)] = false;
            continue;
        }
        if (target && fly(*coin, coinFlights_[size_t(i)], *target, step, arcHeight)) {
            animateCoin[size_t(i)] = false;
            if (AudioController::Instance)
                AudioController::Instance->PlaySfxSound(SoundsNames::Sound::CoinsCollectLevelComplete);
            arrive(target);
            ++landed_;
        }
    }
}

bool CollectionAnimation::fly(wn::SceneObject& sprite, Flight& f, wn::SceneObject& target, float speed,
                              float bow) {
    wn::Vec3 goal = target.transform().position();
    wn::Vec3 at = sprite.transform().position();
    if ((at - goal).length() <= kArrivalTolerance) {
        sprite.destroy();
        return true;
    }
    // Progress is measured along the straight line at the given speed, so the
    // timing is that of a straight flight; the bow and the swell only dress
    // it, and both fade to nothing at the end, where the sprite sits exactly
    // on its counter.
    wn::Vec3 chord = goal - f.from;
    float length = chord.length();
    f.travelled = std::min(length, f.travelled + speed * time().deltaTime);
    if (length <= kArrivalTolerance || f.travelled >= length) {
        sprite.transform().setPosition(goal);
        sprite.transform().setLocalScale(f.baseScale);
        return false;
    }
    float p = f.travelled / length;
    float swell = std::sin(std::numbers::pi_v<float> * p);
    wn::Vec3 side{-chord.y / length, chord.x / length, 0};
    sprite.transform().setPosition(f.from + chord * p + side * (bow * length * swell));
    sprite.transform().setLocalScale(f.baseScale * (1.0f + scalePop * swell));
    return false;
}

void CollectionAnimation::arrive(wn::SceneObject* counter) {
    if (counter && context().tweens)
        context().tweens->punchScale(*counter, {0.18f, 0.18f, 0}, 0.25f, 6, 0.5f);
}

void CollectionAnimation::playOn(const wn::Ref<wn::SceneObject>& obj, const char* state) {
    if (!obj) return;
    if (auto* a = obj->getComponent<wn::Animator>()) a->play(state);
}
