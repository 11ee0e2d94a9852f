#pragma once
// Generated pictures kept on disk between runs, so a start reads a few small
// files instead of painting every icon pixel by pixel again. A picture is
// filed under a hash of its recipe: a text naming everything that decides its
// pixels (what it is, its size, its drawing's revision). A file that is short,
// damaged or of another recipe is ignored and made again; files are written
// to a temporary name and renamed into place. A folder that cannot be
// written is said once; the run then paints in memory and stops trying.
#include "engine/render/PixelImage.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace wn {

class PictureCache {
  public:
    explicit PictureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Empty when no file was made yet (quietly) or the file is unusable (with one log line).
    std::optional<PixelImage> load(const std::string& recipe) const;
    // False when the file could not be written; the picture is still good. The
    // first failure logs one line, later stores give up without touching the disk.
    bool store(const std::string& recipe, const PixelImage& image) const;
    std::filesystem::path fileFor(const std::string& recipe) const;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    bool giveUp(const std::string& why) const;

    std::filesystem::path folder_;
    // Pictures may be painted off the main thread, so the one-time notice is atomic.
    mutable std::atomic<bool> unwritable_{false};
};

} // namespace wn
