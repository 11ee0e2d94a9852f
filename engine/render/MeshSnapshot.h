#pragma once
// A few meshes drawn on their own into a picture with a clear background, the
// way a shop shows an item: framed to fill the picture from a chosen angle.
// Drawn by a software renderer of its own at twice the size and averaged down,
// so the picture is smooth-edged and comes out the same whatever draws the
// screen (a GPU, the headless offscreen driver, a browser's WebGL). It needs no
// render-target support, and the result is an ordinary uploaded picture that
// outlives a lost render device, which a target texture does not.
#include "engine/render/Camera3D.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/PixelImage.h"

#include <span>

namespace wn {

class MeshSnapshot {
  public:
    struct View {
        float yawDeg = 28;   // round the up axis from straight in front (-z)
        float pitchDeg = 20; // above the horizon
        float fovDeg = 30;
        float margin = 0.08f; // of the picture's size, left clear on every side
    };

    // The camera that frames every vertex of the instances from view, for a
    // picture of width x height pixels.
    static Camera3D frame(std::span<const MeshInstance> instances, int width, int height, const View& view);
    // The picture (straight alpha, clear where nothing is drawn); empty (0 x 0)
    // when there is nothing to draw or no software renderer can be made.
    static PixelImage paint(std::span<const MeshInstance> instances, int width, int height, const View& view,
                            const DirectionalLight& light);
};

} // namespace wn
