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
#include "game/shell/BalanceHold.h"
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
    // Every showing starts from the wallet as it is now, less what the show
    // has still to count in; the counters then follow any other payout too
    // (the rate prompt's coins, say) while the popup is open.
    if (secondaryGame() && TextKeyGained) TextKeyGained->setText("0");
    if (ReplayNote) ReplayNote->setActive(replay);
    for (const wn::Ref<wn::SceneObject>& o : {GainedCoinImg, GainedKeyImg})
        if (o) o->setActive(!replay);
    for (wn::Text* t : {TextCoinsGained, TextKeyGained})
        if (t) t->object().setActive(!replay);
    Wallet wallet(*context().prefs);
    coinWatch_ = wallet.listen(WalletCounter::Coins, [this](std::int32_t) { showCurrent(); });
    keyWatch_ = wallet.listen(WalletCounter::Keys, [this](std::int32_t) { showCurrent(); });
    showCurrent();
    show(TextCoinsGained, GainedCoins);
    if (!secondaryGame()) show(TextKeyGained, GainedKeys);
}

void CollectionAnimation::onDisable() {
    // A show cut short (the popup closed) lets the rest of the reward show at
    // once: it was paid long ago. A screen going away takes its hold along.
    if (hold_ && !object().isPendingDestroy() && !hold_->object().isPendingDestroy()) {
        countCoins(GainedCoins);
        countKeys(GainedKeys);
    }
    coinWatch_.reset();
    keyWatch_.reset();
}

void CollectionAnimation::start() {
    Step2 = step / 3.0f;
}

CollectionAnimation::Reward CollectionAnimation::levelReward(const wn::PreferenceStore& prefs, bool replay) {
    if (replay) return {};
    const Economy& e = Economy::current();
    const bool secondary = Keys::isFlagSet(prefs, SharedPreferences::FromLevelScreen, FlagMarker::True);
    return {e.levelRewardCoins, secondary ? 0 : e.levelRewardKeys};
}

CollectionAnimation::Reward CollectionAnimation::payReward(bool isReplay) {
    wn::PreferenceStore& prefs = *context().prefs;
    const Reward r = levelReward(prefs, isReplay);
    replay = isReplay;
    started_ = false;
    // Held back before the wallet changes, so no counter shows the new
    // balance before the show counts it in.
    GainedCoins = r.coins;
    GainedKeys = r.keys;
    hold().hold(WalletCounter::Coins, r.coins);
    hold().hold(WalletCounter::Keys, r.keys);
    Wallet wallet(prefs);
    wallet.add(WalletCounter::Coins, r.coins);
    wallet.add(WalletCounter::Keys, r.keys);
    return r;
}

BalanceHold& CollectionAnimation::hold() {
    // The screen's hold, found once; a screen without one (a test's bare
    // popup) gets its own on the popup.
    if (BalanceHold* h = hold_.get()) return *h;
    BalanceHold* h = BalanceHold::of(*this);
    if (!h) h = &object().addComponent<BalanceHold>();
    hold_ = h->refAs<BalanceHold>();
    return *h;
}

void CollectionAnimation::showCurrent() {
    CurrentCoins = hold().shown(WalletCounter::Coins);
    Currentkeys = hold().shown(WalletCounter::Keys);
    show(TextCoinCurrent, CurrentCoins);
    show(TextKeyCurrent, Currentkeys);
}

void CollectionAnimation::Startanimating() {
    // One show per payout: a popup event that fires twice must not count twice.
    if (started_) {
        wn::log::warning("CollectionAnimation: the reward of this showing is already on show");
        return;
    }
    started_ = true;
    if (anim) anim->play("Buttons");
    if (replay) return; // nothing paid, nothing to fly
    startRoutine(Animation(), "Animation");
}

wn::Routine CollectionAnimation::Animation() {
    playOn(GainedCoinImg, "Bounce");
    // One sprite per coin up to the popup's fifteen; a bigger reward counts
    // its coins out evenly over them, so the counter always ends on the total.
    const std::int32_t coins = GainedCoins;
    const int sprites = int(std::min<std::int32_t>(coins, coinCount));
    for (int i = 0; i < sprites; ++i) {
        const auto share = [&](int n) { return std::int32_t(std::int64_t(coins) * n / sprites); };
        startCoin(i);
        countCoins(share(i + 1) - share(i));
        co_await wn::waitSeconds(coinInterval);
    }
    playOn(GainedCoinImg, "Empty");
    co_await wn::waitSeconds(0.3);
    if (GainedKeys == 0) {
        if (TextKeyGained) TextKeyGained->setText("0");
        co_return;
    }
    startKey();
    playOn(GainedKeyImg, "Bounce");
    co_await wn::waitSeconds(0.1);
    playOn(GainedKeyImg, "Empty");
    countKeys(GainedKeys);
}

void CollectionAnimation::countCoins(std::int32_t n) {
    count(WalletCounter::Coins, GainedCoins, TextCoinsGained, n);
}

void CollectionAnimation::countKeys(std::int32_t n) {
    count(WalletCounter::Keys, GainedKeys, TextKeyGained, n);
}

void CollectionAnimation::count(WalletCounter counter, std::int32_t& gained, wn::Text* gainedText,
                                std::int32_t n) {
    if (n <= 0) return;
    gained -= n;
    show(gainedText, gained);
    hold().release(counter, n);
    showCurrent();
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

bool CollectionAnimation::wantsFrames() const {
    for (int i = 0; i < coinCount; ++i)
        if (animateCoin[size_t(i)]) return true;
    return animateKey;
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
