/*
 * Packs glyph pictures left to right in shelves on square textures. insert() tries the last page,
 * starts a shelf below when the row is full, and calls addPage() when the height runs out. Room
 * left on earlier pages is not used again.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/platform/Log.h"

#include <SDL.h>

#include <vector>

namespace wn {

namespace {
constexpr int kPadding = 1; // keeps filtered neighbours from bleeding into each other
}

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, int pageSize) : renderer_(renderer), pageSize_(pageSize) {}

bool GlyphAtlas::addPage() {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
    if (!t) {
        log::error(std::string("GlyphAtlas: cannot make a page: ") + SDL_GetError());
        return false;
    }
    // A new texture's pixels are undefined, so the page is zeroed to make the gaps between glyphs
    // transparent.
    std::vector<uint8_t> clear(size_t(pageSize_) * size_t(pageSize_) * 4, 0);
    SDL_UpdateTexture(t, nullptr, clear.data(), pageSize_ * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Page p;
    p.texture = Texture(t, pageSize_, pageSize_);
    pages_.push_back(std::move(p));
    return true;
}

GlyphAtlas::Slot GlyphAtlas::insert(const uint8_t* rgba, int w, int h, int pitch) {
    if (w + kPadding > pageSize_ || h + kPadding > pageSize_ || w <= 0 || h <= 0) {
        log::warning("GlyphAtlas: a " + std::to_string(w) + "x" + std::to_string(h) +
                     " glyph does not fit a " + std::to_string(pageSize_) + " page");
        return {};
    }
    if (pages_.empty() && !addPage()) return {};
    Page* p = &pages_.back();
    // On a 1024 page, cursorX 1000 and w 30 give 1031, so the glyph needs a new shelf; below a
    // shelf 20 tall at y 0, that one starts at 21.
    if (p->cursorX + w + kPadding > pageSize_) { // next shelf
        p->shelfY += p->shelfHeight + kPadding;
        p->shelfHeight = 0;
        p->cursorX = 0;
    }
    if (p->shelfY + h + kPadding > pageSize_) {
        if (!addPage()) return {};
        p = &pages_.back();
    }
    SDL_Rect r{p->cursorX + kPadding, p->shelfY + kPadding, w, h};
    if (SDL_UpdateTexture(p->texture.sdl(), &r, rgba, pitch) != 0) {
        log::error(std::string("GlyphAtlas: cannot upload a glyph: ") + SDL_GetError());
        return {};
    }
    // The cursor moves only after a successful upload, so a failed one leaves the spot free.
    p->cursorX += w + kPadding;
    p->shelfHeight = std::max(p->shelfHeight, h);
    return {int(pages_.size()) - 1, Rect{float(r.x), float(r.y), float(w), float(h)}};
}

} // namespace wn
