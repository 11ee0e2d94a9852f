#pragma once
// The pictures of a location drawn by the game at load time: the task icons
// (white, tinted by their image) and the speakers' vector portraits.
#include <string>

namespace wn {
class TextureCache;
}
struct SpeakerFace;

namespace StoryPictures {
// The texture name of a task icon ("story_icon_sofa"), made on first use.
std::string icon(wn::TextureCache* textures, const std::string& name);
// The texture name of a speaker's portrait, made on first use.
std::string portrait(wn::TextureCache* textures, const std::string& id, const SpeakerFace& face);
// A golden key (the key counter and the flying keys).
std::string key(wn::TextureCache* textures);
} // namespace StoryPictures
