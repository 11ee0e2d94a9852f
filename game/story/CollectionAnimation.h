#pragma once
// The reward of a won word level (the economy's level reward, 15 coins and a
// key as shipped) and its show: coins fly one after another from the reward
// area to the coin counter while the counter counts up and the "gained"
// number counts down; in story mode the keys follow to the key counter.
//
// The level end pays the reward (payReward) in the very frame of the win,
// with the level's progress, so a process killed at any later moment keeps
// both. The show only shows it: the reward is held back on the screen's
// counters (BalanceHold) and released as it is counted in, so the counters
// go from the old balance to the new one and every counter on screen agrees.
//
// The popup content (sprites, counters, icons with "Bounce"/"Empty" states,
// the popup's "Buttons" state) is handed over by the scene builder.
#include "engine/math/Math.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"
#include "game/core/Wallet.h"

#include <array>
#include <cstdint>

namespace wn {
class Animator;
class Text;
} // namespace wn
class BalanceHold;

class CollectionAnimation : public wn::Component {
  public:
    // Coin sprites of the popup; a reward of more coins counts several per sprite.
    static constexpr int coinCount = 15;
    static constexpr double coinInterval = 0.1;

    wn::Ref<wn::SceneObject> Key;
    wn::Ref<wn::SceneObject> GainedCoinImg;
    wn::Ref<wn::SceneObject> GainedKeyImg;
    std::array<wn::Ref<wn::SceneObject>, coinCount> Coins;
    wn::Ref<wn::SceneObject> KeyCollection;
    wn::Ref<wn::SceneObject> CoinCollection;
    bool animateKey = false;
    std::array<bool, coinCount> animateCoin{};
    float step = 1800; // coin speed, units per second
    float Step2 = 0;   // key speed: step / 3, set at start
    wn::Text* TextCoinCurrent = nullptr;
    wn::Text* TextKeyCurrent = nullptr;
    wn::Text* TextCoinsGained = nullptr;
    wn::Text* TextKeyGained = nullptr;
    std::int32_t CurrentCoins = 0;
    std::int32_t Currentkeys = 0;
    std::int32_t GainedCoins = 0;
    std::int32_t GainedKeys = 0;
    wn::Animator* anim = nullptr;
    // Set by payReward: a level won before pays nothing, and the popup says
    // so with ReplayNote instead of the reward.
    bool replay = false;
    wn::Ref<wn::SceneObject> ReplayNote;

    // Looks: how far a flight bows sideways (a fraction of its length) and how
    // much a sprite swells at mid-flight. Zero for a straight, flat flight.
    float arcHeight = 0.22f;
    float scalePop = 0.3f;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    // The flights move in update(): the sleeping loop draws while one is under way.
    bool wantsFrames() const override;

    struct Reward {
        std::int32_t coins = 0;
        std::int32_t keys = 0;
    };
    // What a won level pays: the economy's level reward, its keys in story
    // mode only; nothing at all for a replay.
    static Reward levelReward(const wn::PreferenceStore& prefs, bool replay);
    // Pays the won level's reward into the wallet now and holds it back on the
    // screen's counters until the show counts it in. Called once per win, by
    // the level end, in the frame of the win.
    Reward payReward(bool replay);

    // Called by the popup once it is on screen; shows what payReward paid.
    void Startanimating();
    wn::Routine Animation();

    // Sprites that reached their counter (coins and key); for the popup's own checks.
    int landedCount() const { return landed_; }

  private:
    struct Flight {
        wn::Vec3 from;
        wn::Vec3 baseScale{1, 1, 1};
        float travelled = 0;
    };
    void startCoin(int i);
    void startKey();
    // Counts n coins (or keys) of the reward in: the hold lets them show.
    void countCoins(std::int32_t n);
    void countKeys(std::int32_t n);
    // `n` more of `counter` counted: off the gained number, onto every wallet on screen.
    void count(WalletCounter counter, std::int32_t& gained, wn::Text* gainedText, std::int32_t n);
    // The counters show the wallet minus what is still held back.
    void showCurrent();
    BalanceHold& hold();
    // Moves a flying sprite one frame; true once it has arrived and was removed.
    bool fly(wn::SceneObject& sprite, Flight& f, wn::SceneObject& target, float speed, float bow);
    void arrive(wn::SceneObject* counter);
    void playOn(const wn::Ref<wn::SceneObject>& obj, const char* state);
    bool secondaryGame() const;

    std::array<Flight, coinCount> coinFlights_{};
    Flight keyFlight_{};
    int landed_ = 0;
    bool started_ = false; // the show of this reward has started
    wn::PrefWatch coinWatch_, keyWatch_;
    wn::Ref<BalanceHold> hold_;
};
