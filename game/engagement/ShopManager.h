#pragma once
// The coin shop's screen side: the coins-gained animation that other screens
// play after they credit coins (the rate prompt's reward, for one), the
// refresh of the screen's coin displays after it, and the shop's rate control.
//
// The callers credit the wallet themselves before starting the animation; it
// only shows the amount.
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
    std::int32_t awailableCoins = 0;
    std::int32_t coinsGained = 0;
    wn::Text* CoinsGainedText = nullptr; // found at start under the holder

    // The screen's own coin displays, bound by the scene builder: on the word
    // level the controller's coin text and shop coin text; on the selection
    // screen its refresh of stars and coins.
    wn::Text* coinsText = nullptr;
    wn::Text* coinsTextShop = nullptr;
    std::function<void()> refreshStarsAndCoins;

    void start() override;

    // Shows coinsGained for a moment, then refreshes the screen's coin displays.
    void AddCoinsAnimation();
    // The shop's rate control: opens the store page and marks the player as
    // having rated; pays nothing.
    void RateBtnClicked();
    // The shop's "Watch video" item: a rewarded video that pays 5 coins when a
    // network reports it watched; offline it only clicks.
    void RequestCoinVideo();
    static constexpr std::int32_t coinVideoReward = 5;

  private:
    wn::Routine coinsAnimation();
};
