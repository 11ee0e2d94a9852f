#pragma once
// The house advertisements' files in the data folder: the list cache
// "CustomAdData.cad" and the pictures "CustomAds/Ad{0}.jpg". The cache holds the
// list record as JSON; both kinds of file are written to a temporary name and
// renamed over the old one, so a crash mid-write leaves the old file whole.
// A cache that does not decode counts as missing.
#include "engine/render/PictureDecoder.h"
#include "game/ads/CustomAdInfo.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wn {
class TextureCache;
}

class CustomAdDataHandler {
  public:
    static constexpr std::string_view cacheFileName = "CustomAdData.cad";
    static constexpr std::string_view pictureFolder = "CustomAds";
    static constexpr std::size_t maxCacheBytes = 1 << 20;
    static constexpr std::size_t maxPictureBytes = 2u << 20;
    static constexpr int maxPictureSide = 4096;
    // The most pixels a picture may decode to at its own size, whatever its sides.
    static constexpr std::size_t maxPicturePixels = std::size_t(maxPictureSide) * maxPictureSide;
    static constexpr std::size_t maxAds = 256;

    // The game's data folder; set once at start-up (tests: a temporary folder).
    static std::filesystem::path persistantPath;

    // "Ad{0}.jpg" with the list index: the only picture names there are.
    static std::string pictureName(int index);

    static void SaveCustomAdsData(const AdInfo& record);
    static std::optional<AdInfo> LoadCustomAdsData();
    // Relative paths below the data folder.
    static bool SaveImage(const std::string& relativePath, std::span<const std::uint8_t> bytes);
    static std::optional<CustomAdPicture> LoadImage(const std::string& relativePath,
                                                    wn::TextureCache* textures);
    // The bytes of a cached picture, once its folder, file and size are checked;
    // nullopt (with the diagnostic) otherwise.
    static std::optional<std::vector<std::uint8_t>> ReadImage(const std::string& relativePath);
    // Decodes at once, on the calling thread, at the picture's own size (tools,
    // tests); the game decodes through its downloader's worker instead. Checks the
    // size first (checkPicture) and refuses anything too big before decoding.
    static std::optional<CustomAdPicture>
    TextureToSprite(std::span<const std::uint8_t> bytes, wn::TextureCache* textures, const std::string& name);

    // The decode limits of a picture shown in at most width x height pixels (0: its own size).
    static wn::PictureDecoder::Limits decodeLimits(int width, int height);
    // The popup's picture from decoded pixels, uploaded when there is a renderer. Main thread.
    static std::optional<CustomAdPicture>
    pictureFromPixels(const wn::PixelImage& pixels, wn::TextureCache* textures, const std::string& name);

    // The cache's text form (JSON), and back; nullopt for anything that is not a record.
    static std::string encode(const AdInfo& record);
    static std::optional<AdInfo> decode(std::string_view text);
    // What a picture's header says: its format (the decoder that will run: "PNG",
    // "JPG", "GIF" or "BMP") and the largest width and height that decoder will
    // allocate for. For a GIF that is the logical screen and every frame, since
    // each frame is decoded at its own size, whatever the screen claims.
    struct PictureHeader {
        std::string_view format;
        int width = 0;
        int height = 0;
    };
    // nullopt when the format is unknown or the header is broken.
    static std::optional<PictureHeader> pictureHeader(std::span<const std::uint8_t> bytes);
    // The width and height of pictureHeader.
    static std::optional<std::pair<int, int>> pictureSize(std::span<const std::uint8_t> bytes);
    // What a picture must pass before any decoder sees it: at most 2 MiB, a
    // known header, neither side over 4096 and at most maxPicturePixels. Logs why
    // and returns nullopt when refused.
    static std::optional<PictureHeader> checkPicture(std::span<const std::uint8_t> bytes,
                                                     const std::string& name);

    // Writes `bytes` to `file` through a temporary file in the same folder.
    static bool writeAtomically(const std::filesystem::path& file, std::string_view bytes,
                                std::string* error);
};
