#pragma once
// The coin shop's screen side: the coins-gained animation that other screens
// play after they credit coins (the rate prompt's reward, for one), and the
// shop's rate control.
//
// The callers credit the wallet themselves before starting the animation; it
// only shows the amount. The coin counters follow the wallet by themselves.
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace wn {
class Text;
}

class ShopManager : public wn::Component {
  public:
    static constexpr const char* coinsTextPath = "AnimationHolder/CoinsHolder/CoinsNumberTextShop";
    static constexpr double showSeconds = 2.0;
    static constexpr std::string_view selectionScene = "MainScene";
    static constexpr std::string_view levelScene = "Level";

    wn::Ref<wn::SceneObject> addCoinsAnimationHolder;
    std::int32_t coinsGained = 0;
    wn::Text* CoinsGainedText = nullptr; // found at start under the holder

    // The selection screen's refresh of its stars bar after the show.
    std::function<void()> refreshStarsAndCoins;

    void start() override;

    // Shows coinsGained for a moment, then refreshes the selection screen's stars.
    void AddCoinsAnimation();
    // The shop's rate control: opens the store page and marks the player as
    // having rated; pays nothing.
    void RateBtnClicked();
    // The shop's "Watch video" item: a rewarded video that pays the economy's
    // coinVideoReward coins when a network reports it watched; offline it only clicks.
    void RequestCoinVideo();

  private:
    wn::Routine coinsAnimation();
};
