#pragma once
// The rate prompt's popup on the word level screen. Its rate control opens the
// store page, marks the player as rated and pays 200 coins, shown with the
// shop's coins-gained animation. Every press pays; the prompt itself is not
// offered again once the player has rated (see LevelEndRateCheck).
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

class ShopManager;

class Rate : public wn::Component {
  public:
    std::string rateURL;             // read from "packageURL" when the popup first shows
    ShopManager* SManager = nullptr; // found in the scene when the popup first shows

    void awake() override;

    void RateUsClicked();
    // Plays "Open" on the popup's own animator.
    void ShowRateMenu();
    // Closes the given popup through the popup stack.
    void HideRateMenu(wn::SceneObject* menu);
};
