#pragma once
// The home screen's pictures, painted by the game at load time: one per map
// location (by the art name the map file gives) and one per page of the
// opening story. Each becomes a generated texture named "menuart_NAME".
#include <string>
#include <vector>

namespace wn {
class TextureCache;
}

namespace MenuArt {
// The art names a map entry may use.
const std::vector<std::string>& locationArts();
constexpr int storyPages = 5;
std::string textureName(const std::string& art);
std::string storyTexture(int page); // page 1..storyPages
// Describes every picture to the cache; each is made when first shown.
void define(wn::TextureCache* textures);
} // namespace MenuArt
