// A house-ad picture is downloaded from a server or read back from the
// picture cache: any bytes at all. The header check names the one decoder
// that may run and the largest size it will allocate for; the decode then
// runs exactly that decoder. Whatever the bytes, the picture that comes out
// must be no larger than the header said, and never over the side limit.
#include "engine/platform/Log.h"
#include "game/ads/CustomAdDataHandler.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<CustomAdDataHandler::PictureHeader> header =
        CustomAdDataHandler::pictureHeader(bytes);
    if (header) {
        const std::string_view f = header->format;
        if (f != "PNG" && f != "JPG" && f != "GIF" && f != "BMP") __builtin_trap();
        if (header->width <= 0 || header->height <= 0) __builtin_trap();
    }
    const std::optional<std::pair<int, int>> sized = CustomAdDataHandler::pictureSize(bytes);
    if (sized.has_value() != header.has_value()) __builtin_trap();
    if (sized && (sized->first != header->width || sized->second != header->height)) __builtin_trap();

    // No renderer: the same checks and the same pinned decoder, without a texture.
    const std::optional<CustomAdPicture> picture =
        CustomAdDataHandler::TextureToSprite(bytes, nullptr, "fuzz");
    if (!picture) return 0;
    if (!header) __builtin_trap();
    if (picture->width <= 0 || picture->height <= 0) __builtin_trap();
    if (picture->width > CustomAdDataHandler::maxPictureSide ||
        picture->height > CustomAdDataHandler::maxPictureSide)
        __builtin_trap();
    // A GIF's first frame may be smaller than the largest one; every other
    // format decodes to the very size its header gives.
    if (header->format == "GIF") {
        if (picture->width > header->width || picture->height > header->height) __builtin_trap();
    } else if (picture->width != header->width || picture->height != header->height) {
        __builtin_trap();
    }
    return 0;
}
