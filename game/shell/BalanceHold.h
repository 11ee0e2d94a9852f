#pragma once
// Amounts already in the wallet that the counters of a screen do not show
// yet, because a show on that screen is still counting them in (the reward of
// a won level, flying coin by coin). The wallet is paid at once, so nothing
// is lost when the player leaves early; the counters show the balance minus
// what is held, so every counter of the screen shows the same number at every
// frame and they all count up together as the show releases the hold.
//
// One per screen at most; BalanceText finds it in its scene. It lives on an
// object that stays active (a hidden popup must not take it away).
#include "engine/scene/Component.h"
#include "game/core/Wallet.h"

#include <array>
#include <cstdint>

class BalanceHold : public wn::Component {
  public:
    // What the counters of `counter` hold back now (0 when nothing is held).
    std::int32_t held(WalletCounter counter) const { return held_[index(counter)]; }
    // The balance a counter of this screen shows: the wallet's minus the hold, never below 0.
    std::int32_t shown(WalletCounter counter) const;

    // Holds `n` more of `counter` back (n >= 0).
    void hold(WalletCounter counter, std::int32_t n);
    // Lets `n` of the held amount show (at most what is held).
    void release(WalletCounter counter, std::int32_t n);
    // Lets everything show: the show ended or was cut short.
    void releaseAll();

    // The hold of the screen `c` belongs to, or null when it has none.
    static BalanceHold* of(const wn::Component& c);

  private:
    static size_t index(WalletCounter c) { return size_t(c); }
    // Every balance text of the scene shows the new numbers.
    void refreshCounters();

    std::array<std::int32_t, 5> held_{};
};
