#pragma once
// The buy popup of the word level: three packs of hints or of letter picks
// ("HandPicks") paid with coins. Which goods it sells is chosen by the caller
// through HintPressed before the popup is shown.
#include "engine/scene/Component.h"

#include <array>
#include <string>

namespace wn {
class Text;
}
class GameplayManager;

class BuyHintsAndShuffles : public wn::Component {
  public:
    // How many hints or picks each row's pack holds.
    // From the economy at awake: the three packs and their prices.
    std::array<int, 3> packAmounts{};

    bool HintPressed = false;    // true: sells hints; false: sells letter picks
    bool ShufflePressed = false; // cleared on close; kept for the screen data
    std::array<wn::Text*, 3> textText{};
    std::array<wn::Text*, 3> coinText{};
    wn::Text* titleText = nullptr;
    wn::Ref<wn::SceneObject> enoughCoinsPopup;
    std::array<std::string, 3> hintTextForText{"Get 3x Hints", "Get 10x Hints", "Get 25x Hints"};
    std::array<std::string, 3> shuffleTextForText{"Get 3x HandPicks", "Get 10x HandPicks",
                                                  "Get 25x HandPicks"};
    std::array<int, 3> prices1{}; // hints
    std::array<int, 3> prices2{}; // letter picks
    GameplayManager* gpm = nullptr;

    void awake() override;
    void onEnable() override;

    // Fills the rows and the title for the goods HintPressed selects.
    void refreshTexts();
    // A row button: buys the pack of row btnNumber (1 to 3) when the coins cover it.
    void BuyShuffleorHints(int btnNumber);
    void CloseBtnPressed();

  private:
    void showEnoughCoinsPopup();

    bool bought_ = false;
};
