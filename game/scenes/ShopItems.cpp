/*
 * Builds two shop buttons on a card, each with its amount on a badge at the right end. One passes
 * taps to the shop manager, the other buys directly through the wallet, and both take their
 * amounts from the current economy when they are built.
 */
#include "game/scenes/ShopItems.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/Wallet.h"
#include "game/engagement/ShopManager.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BalanceText.h"

#include <string>

using namespace wn;
using namespace UiKit;

namespace ShopItems {

Button& watchVideoItem(SceneObject& card, ShopManager& shop, Vec2 pos) {
    // The handler keeps a reference to the shop, so the shop must outlive this button.
    Button& b = button(card, "WatchVideoButton", "Watch video", pos, {560, 140}, Palette::gold,
                       Color::rgb(0xe8a326), [&shop] { shop.RequestCoinVideo(); });
    if (SceneObject* l = b.object().find("Label")) {
        // Pulls the label's right edge in by 110, so the text centres in the space left of the
        // badge instead of under it.
        l->rectTransform()->setOffsetMax({-110, 0});
        if (Text* t = l->getComponent<Text>()) t->color = Palette::ink, t->shadow.reset();
    }
    // The payout on a badge at the right end of the item.
    SceneObject& badge = rect(b.object(), "Reward", {-70, 0}, {120, 96}, {1, 0.5f});
    panel(badge, Palette::cream, Palette::creamShade, 48, false).raycastTarget = false;
    label(badge, "+" + std::to_string(Economy::current().coinVideoReward), 52, Palette::coralDark);
    return b;
}

Button& keyForCoinsItem(SceneObject& card, Vec2 pos) {
    // The button starts with an empty handler because the real one needs the button itself, which
    // exists only once this call returns.
    Button& b =
        button(card, "BuyKeyButton", "Buy a key", pos, {560, 140}, Palette::teal, Palette::tealDark, [] {});
    // One tap, one key: the wallet checks the coins each time.
    b.onClick.addListener([&b] {
        // Without a preference store the tap does nothing.
        if (b.context().prefs) Wallet(*b.context().prefs).buyKeyWithCoins();
    });
    if (SceneObject* l = b.object().find("Label")) {
        // Equal insets on both sides leave the text centred between the key disc and the price.
        l->rectTransform()->setOffsetMin({110, 0});
        l->rectTransform()->setOffsetMax({-110, 0});
    }
    // The price on a badge at the right end; at the left, the keys held, on
    // a key disc.
    SceneObject& badge = rect(b.object(), "Price", {-70, 0}, {120, 96}, {1, 0.5f});
    panel(badge, Palette::cream, Palette::creamShade, 48, false).raycastTarget = false;
    // The price is written once, here; the purchase itself goes through the wallet.
    label(badge, std::to_string(Economy::current().keyPriceCoins), 46, Palette::coralDark);
    SceneObject& held = rect(b.object(), "KeysHeld", {66, 0}, {96, 96}, {0, 0.5f});
    Image& disc = panel(held, Palette::tealDark, Palette::tealDark, 48, false);
    disc.shape = Image::Shape::Circle;
    disc.border = Image::Border{Color::rgb(0xbff3ea), 4};
    disc.raycastTarget = false;
    SceneObject& glyph = rect(held, "Glyph", {0, 24}, {60, 40});
    label(glyph, "KEYS", 20, Color::rgb(0xbff3ea));
    SceneObject& count = rect(held, "Count", {0, -10}, {90, 60});
    // The "0" is only a starting text; the attached balance component shows the keys held.
    BalanceText::attach(label(count, "0", 44, Palette::white), WalletCounter::Keys);
    return b;
}

} // namespace ShopItems
