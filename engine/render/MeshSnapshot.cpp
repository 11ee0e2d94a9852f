#include "engine/render/MeshSnapshot.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace wn {

namespace {

// Drawn this many times larger, then averaged down: the software rasteriser
// has no antialiasing of its own.
constexpr int kSupersample = 2;

} // namespace

Camera3D MeshSnapshot::frame(std::span<const MeshInstance> instances, int width, int height,
                             const View& view) {
    Camera3D cam;
    cam.fieldOfView = view.fovDeg;
    cam.setViewport(std::max(1, width), std::max(1, height));
    const float yaw = view.yawDeg * kDegToRad, pitch = view.pitchDeg * kDegToRad;
    const Vec3 back{-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    cam.rotation = Quat::lookRotation(-back);
    const Vec3 right = cam.right(), up = cam.up(), fwd = cam.forward();

    // Extents of the vertices across the view and along it.
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    for (const MeshInstance& inst : instances) {
        if (!inst.mesh) continue;
        for (Vec3 p : inst.mesh->positions) {
            Vec3 w = inst.model.transformPoint(p);
            float x = Vec3::dot(w, right), y = Vec3::dot(w, up), z = Vec3::dot(w, fwd);
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
            z0 = std::min(z0, z), z1 = std::max(z1, z);
        }
    }
    if (x0 > x1) {
        cam.position = back * 5.0f;
        return cam;
    }
    // Far enough that the nearest face of the extents fits inside the margins:
    // perspective makes what is nearer look larger, and the nearest face is the
    // largest it gets.
    const float fill = std::max(0.1f, 1 - 2 * view.margin);
    const float ty = std::tan(view.fovDeg * 0.5f * kDegToRad), tx = ty * cam.aspect();
    const float halfW = (x1 - x0) * 0.5f, halfH = (y1 - y0) * 0.5f;
    const float depth = std::max(halfW / (tx * fill), halfH / (ty * fill));
    const Vec3 centre = right * ((x0 + x1) * 0.5f) + up * ((y0 + y1) * 0.5f) + fwd * z0;
    cam.position = centre - fwd * std::max(depth, 0.01f);
    cam.nearClip = std::max(0.001f, depth * 0.05f);
    cam.farClip = depth + (z1 - z0) + 1;
    return cam;
}

PixelImage MeshSnapshot::paint(std::span<const MeshInstance> instances, int width, int height,
                               const View& view, const DirectionalLight& light) {
    if (width <= 0 || height <= 0) return {};
    bool any = std::any_of(instances.begin(), instances.end(),
                           [](const MeshInstance& i) { return i.mesh && !i.mesh->triangles.empty(); });
    if (!any) return {};
    const int bw = width * kSupersample, bh = height * kSupersample;
    std::unique_ptr<Renderer> r = Renderer::createSoftware(bw, bh);
    if (!r) return {};
    r->beginFrame(Color{0, 0, 0, 0});
    MeshDrawer drawer;
    drawer.draw(*r, frame(instances, bw, bh, view), instances, light);
    const std::vector<uint8_t> big = r->readPixels();
    if (big.size() != size_t(bw) * size_t(bh) * 4) return {};

    // Averaged with each sample weighted by its alpha, so the clear background's
    // black does not darken the edges.
    PixelImage out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const uint8_t* p =
                        &big[(size_t(y * kSupersample + sy) * size_t(bw) + size_t(x * kSupersample + sx)) *
                             4];
                    float a = float(p[3]);
                    sum[0] += float(p[0]) * a;
                    sum[1] += float(p[1]) * a;
                    sum[2] += float(p[2]) * a;
                    sum[3] += a;
                }
            uint8_t* o = out.at(x, y);
            if (sum[3] > 0)
                for (int c = 0; c < 3; ++c)
                    o[c] = uint8_t(std::clamp(sum[c] / sum[3] + 0.5f, 0.0f, 255.0f));
            o[3] = uint8_t(std::clamp(sum[3] / float(kSupersample * kSupersample) + 0.5f, 0.0f, 255.0f));
        }
    return out;
}

} // namespace wn
