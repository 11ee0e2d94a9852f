#pragma once
// Items every coin shop carries, so each shop (the word level's, the menu's)
// offers them the same way.
#include "engine/math/Math.h"

namespace wn {
class SceneObject;
class Button;
} // namespace wn
class ShopManager;

namespace ShopItems {
// The "Watch video" item: a rewarded video for the economy's coinVideoReward coins.
wn::Button& watchVideoItem(wn::SceneObject& card, ShopManager& shop, wn::Vec2 pos);
// The "Buy a key" item: one key for the economy's keyPriceCoins coins per tap,
// through the wallet; the keys the player holds show on the item.
wn::Button& keyForCoinsItem(wn::SceneObject& card, wn::Vec2 pos);
} // namespace ShopItems
