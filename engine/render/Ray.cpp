#include "engine/render/Ray.h"

#include <cmath>
#include <limits>

namespace wn {

std::optional<float> Ray::intersectBox(const Mat4& model, Vec3 centre, Vec3 size) const {
    // In the box's own space the box is axis-aligned. An affine map keeps the ray's
    // parameter, so the t found there is the world distance along this ray.
    Mat4 inv = model.inverse();
    Vec3 o = inv.transformPoint(origin) - centre;
    Vec3 d = inv.transformVector(direction);
    Vec3 half = size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i) {
        if (hs[i] < 0) return std::nullopt;
        if (std::fabs(ds[i]) < 1e-12f) {
            if (os[i] < -hs[i] || os[i] > hs[i]) return std::nullopt;
            continue;
        }
        float t1 = (-hs[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (tmin < 0) return std::nullopt;
    return tmin;
}

} // namespace wn
