#pragma once
// One house advertisement and the whole list, as the list document gives them
// and the list cache keeps them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace wn {
class Texture;
}

struct CustomAdInfo {
    float adVersion = 0;
    bool isFramed = true;
    std::string adStoreLink;
    std::string adSsLink;
    bool operator==(const CustomAdInfo&) const = default;
};

struct AdInfo {
    bool allowCustomAds = false;
    std::map<std::int32_t, CustomAdInfo> allAdsDic;
    bool operator==(const AdInfo&) const = default;
};

// A decoded house-ad picture: its size as decoded (the game's are reduced to
// the popup's picture holder), and the texture when a renderer exists.
struct CustomAdPicture {
    int width = 0;
    int height = 0;
    std::shared_ptr<wn::Texture> texture;
};
