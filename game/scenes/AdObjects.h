#pragma once
// The long-lived objects of the ad layer: the placement policy, the unit
// network's adapter, the house-ad downloader with its popup, the sandbox ad
// overlay and the id setter that starts them, in that order. Built by the
// first scene only; later scenes find them alive and build no copies.
namespace wn {
class Scene;
}

namespace AdObjects {
void build(wn::Scene& scene);
}
