#pragma once
// Pages of glyph pictures shared by every font: each glyph of each font and size
// is rasterised once and packed here in shelves; a new page opens when one is full.
// Must be destroyed before the renderer. Pages never move once made: a batch may
// hold on to a page's texture while later glyphs open further pages.
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <deque>

struct SDL_Renderer;

namespace wn {

class GlyphAtlas {
  public:
    struct Slot {
        int page = -1;
        Rect rect; // texels
    };

    explicit GlyphAtlas(SDL_Renderer* renderer, int pageSize = 1024);

    // Copies w x h RGBA pixels (rows pitch bytes apart) into a free spot.
    // page = -1 when the picture is bigger than a page or the upload failed.
    Slot insert(const uint8_t* rgba, int w, int h, int pitch);

    int pageCount() const { return int(pages_.size()); }
    int pageSize() const { return pageSize_; }
    const Texture& page(int i) const { return pages_[size_t(i)].texture; }

  private:
    struct Page {
        Texture texture;
        int shelfY = 0;      // top of the open shelf
        int shelfHeight = 0; // tallest glyph on it
        int cursorX = 0;
    };
    bool addPage();

    SDL_Renderer* renderer_;
    int pageSize_;
    std::deque<Page> pages_; // a deque so growth leaves page() references valid
};

} // namespace wn
