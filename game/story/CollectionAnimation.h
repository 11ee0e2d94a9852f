#pragma once
// The reward of a won word level (the economy's level reward, 15 coins and a
// key as shipped), paid with a show: fifteen coins fly one after another from
// the reward area to the coin counter while the counter counts up and the
// "gained" number counts down; in story mode a key follows
// to the key counter. The reward is written to the store at the very first
// step, so a player who leaves the popup early loses only the show.
//
// The popup content (sprites, counters, icons with "Bounce"/"Empty" states,
// the popup's "Buttons" state) is handed over by the scene builder.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>

namespace wn {
class Animator;
class Text;
} // namespace wn

class CollectionAnimation : public wn::Component {
  public:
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
    // Set by the level end before the popup opens: a level won before pays
    // nothing, and the popup says so with ReplayNote instead of the reward.
    bool replay = false;
    wn::Ref<wn::SceneObject> ReplayNote;

    // Looks: how far a flight bows sideways (a fraction of its length) and how
    // much a sprite swells at mid-flight. Zero for a straight, flat flight.
    float arcHeight = 0.22f;
    float scalePop = 0.3f;

    void onEnable() override;
    void start() override;
    void update() override;

    // Called by the popup once it is on screen.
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
    void countOneCoin();
    // Moves a flying sprite one frame; true once it has arrived and was removed.
    bool fly(wn::SceneObject& sprite, Flight& f, wn::SceneObject& target, float speed, float bow);
    void arrive(wn::SceneObject* counter);
    void playOn(const wn::Ref<wn::SceneObject>& obj, const char* state);
    void showCounts();
    bool secondaryGame() const;

    std::array<Flight, coinCount> coinFlights_{};
    Flight keyFlight_{};
    int landed_ = 0;
    bool started_ = false; // the reward of this showing is being paid
};
