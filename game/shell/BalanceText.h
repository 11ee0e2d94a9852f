#pragma once
// A text that shows one wallet balance and follows it: it reads the balance
// when enabled and then listens to the wallet, so it changes the moment
// anything pays or spends, on any screen, and costs nothing while idle. What a
// show on its screen still holds back (BalanceHold) is left out until the
// show counts it in.
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"
#include "game/core/Wallet.h"

namespace wn {
class Text;
}

class BalanceText : public wn::Component {
  public:
    WalletCounter counter = WalletCounter::Coins;
    wn::Text* text = nullptr; // the text on this object when left null

    void onEnable() override;

    // Puts a BalanceText for `counter` on the object of `text`.
    static BalanceText& attach(wn::Text& text, WalletCounter counter);

    // Shows the balance again (the screen's hold changed).
    void refresh();

  private:
    void show(std::int32_t balance);

    wn::PrefWatch watch_;
};
