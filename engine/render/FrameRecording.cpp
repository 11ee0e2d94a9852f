/*
 * Stores draw calls as a flat list of commands plus two shared pools, one of vertices and one of
 * indices, and later issues them to SDL in the same order. Each geometry command holds offsets
 * into the pools rather than pointers, since the pools may reallocate while they grow. Replaying
 * changes nothing here, so one recording can be drawn repeatedly until it is cleared.
 */
#include "engine/render/FrameRecording.h"

#include "engine/platform/Log.h"

#include <string>

namespace wn {

void FrameRecording::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void FrameRecording::addClear(SDL_Color colour) {
    Command c{Kind::Clear};
    c.colour = colour;
    commands_.push_back(c);
}

void FrameRecording::addClip(const SDL_Rect* clip) {
    Command c{clip ? Kind::Clip : Kind::NoClip};
    if (clip) c.clip = *clip;
    commands_.push_back(c);
}

void FrameRecording::addGeometry(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices,
                                 int vertexCount, const int* indices, int count) {
    Command c{Kind::Geometry};
    c.texture = texture;
    c.blend = blend;
    // Indices are stored as the caller gave them, counted from this call's own first vertex;
    // replay() moves the vertex pointer on by firstVertex, so they need no rebasing.
    c.firstVertex = int(vertices_.size());
    c.vertexCount = indices ? vertexCount : count;
    vertices_.insert(vertices_.end(), vertices, vertices + c.vertexCount);
    if (indices) {
        c.firstIndex = int(indices_.size());
        c.indexCount = count;
        indices_.insert(indices_.end(), indices, indices + count);
    }
    commands_.push_back(c);
}

bool FrameRecording::replay(SDL_Renderer* renderer) const {
    bool ok = true;
    for (const Command& c : commands_) {
        switch (c.kind) {
        case Kind::Clear:
            // Clipping stays off after a clear until the next Clip command sets it again.
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderClear(renderer);
            break;
        case Kind::Clip:
            SDL_RenderSetClipRect(renderer, &c.clip);
            break;
        case Kind::NoClip:
            SDL_RenderSetClipRect(renderer, nullptr);
            break;
        case Kind::Geometry: {
            if (!c.blend) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            const SDL_Vertex* v = vertices_.data() + c.firstVertex;
            const int rc = c.indexCount
                               ? SDL_RenderGeometry(renderer, c.texture, v, c.vertexCount,
                                                    indices_.data() + c.firstIndex, c.indexCount)
                               : SDL_RenderGeometry(renderer, c.texture, v, c.vertexCount, nullptr, 0);
            if (!c.blend) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            // Only the first refusal is logged; the remaining commands still run.
            if (rc != 0 && ok) {
                log::error(std::string("Renderer: geometry refused: ") + SDL_GetError());
                ok = false;
            }
            break;
        }
        }
    }
    return ok;
}

} // namespace wn
