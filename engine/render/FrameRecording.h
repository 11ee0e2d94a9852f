#pragma once
// A frame's drawing kept back from SDL: the clears, clips and geometry a
// Renderer was asked for, in order, with their vertices. The idle-aware loop
// draws a frame into one of these, compares the frame's signature with the
// picture on screen and only then hands it to the device (replay) or forgets it,
// so a frame that shows nothing new is never rasterised.
#include <SDL.h>

#include <vector>

namespace wn {

class FrameRecording {
  public:
    void clear();
    bool empty() const { return commands_.empty(); }

    void addClear(SDL_Color colour);
    // clip null: no clipping.
    void addClip(const SDL_Rect* clip);
    // indices null: `count` vertices in threes; otherwise `count` indices into the vertices.
    void addGeometry(SDL_Texture* texture, bool blend, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int count);

    // Draws everything recorded on `renderer`, in order; false (with a log line)
    // when SDL refused some geometry. The recording is left as it was.
    bool replay(SDL_Renderer* renderer) const;

  private:
    enum class Kind : unsigned char { Clear, Clip, NoClip, Geometry };
    struct Command {
        Kind kind;
        bool blend = true;
        SDL_Color colour{};
        SDL_Rect clip{};
        SDL_Texture* texture = nullptr;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0; // indexCount 0: the vertices in threes
    };
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace wn
