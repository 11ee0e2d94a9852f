/*
 * Builds the shop's "Watch video" button from the UiKit button, then makes room for a badge with
 * the coin payout.
 */
#include "game/scenes/ShopItems.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/engagement/ShopManager.h"
#include "game/scenes/UiKit.h"

#include <string>

using namespace wn;
using namespace UiKit;

namespace ShopItems {

// The click handler keeps a reference to the shop, so the shop must live as long as the button can
// be clicked.
Button& watchVideoItem(SceneObject& card, ShopManager& shop, Vec2 pos) {
    Button& b = button(card, "WatchVideoButton", "Watch video", pos, {560, 140}, Palette::gold,
                       Color::rgb(0xe8a326), [&shop] { shop.RequestCoinVideo(); });
    if (SceneObject* l = b.object().find("Label")) {
        // The label ends 110 units before the right edge; the badge, 120 wide and centred 70 in,
        // starts 130 before it.
        l->rectTransform()->setOffsetMax({-110, 0});
        if (Text* t = l->getComponent<Text>()) t->color = Palette::ink, t->shadow.reset();
    }
    // The payout on a badge at the right end of the item.
    SceneObject& badge = rect(b.object(), "Reward", {-70, 0}, {120, 96}, {1, 0.5f});
    panel(badge, Palette::cream, Palette::creamShade, 48, false).raycastTarget = false;
    label(badge, "+" + std::to_string(Economy::current().coinVideoReward), 52, Palette::coralDark);
    return b;
}

} // namespace ShopItems
