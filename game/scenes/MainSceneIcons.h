#pragma once
// The small pictures of the selection screen (star, play, replay, lock, tick,
// speaker, back, home, coin), drawn at load time into generated textures so
// they stay crisp at any size. All but the coin are white, to be tinted by
// the image colour.
namespace wn {
class TextureCache;
}

namespace MainSceneIcons {
constexpr const char* star = "icon_star";
constexpr const char* play = "icon_play";
constexpr const char* replay = "icon_replay";
constexpr const char* lock = "icon_lock";
constexpr const char* check = "icon_check";
constexpr const char* sound = "icon_sound";
constexpr const char* back = "icon_back";
constexpr const char* home = "icon_home";
constexpr const char* coin = "icon_coin";

// Makes every icon once (a run without pictures passes null and gets none).
void generate(wn::TextureCache* textures);
} // namespace MainSceneIcons
