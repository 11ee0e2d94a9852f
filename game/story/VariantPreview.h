#pragma once
// A variant button's picture of its piece: the variant as it is built in the
// room, drawn small on its own from the panel's angle when the panel first
// opens (a room's panels are many; the ones never opened cost nothing).
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshSnapshot.h"
#include "engine/scene/Component.h"

#include <vector>

namespace wn {
class Image;
class Texture;
} // namespace wn

class VariantPreview : public wn::Component {
  public:
    // The variant's object in the room; every mesh under it is drawn, placed as
    // it is inside the piece (not where the piece stands in the room).
    wn::Ref<wn::SceneObject> piece;
    // Drawn at its rectangle's size in reference units: as sharp as the
    // 1080-wide reference screen, and scaled down on smaller ones.
    wn::Image* picture = nullptr;
    wn::DirectionalLight light;
    wn::MeshSnapshot::View view;

    void onEnable() override;
    bool painted() const { return painted_; }

    // The meshes under piece as instances in the piece's own space.
    static std::vector<wn::MeshInstance> instancesOf(const wn::SceneObject& piece);

  private:
    bool painted_ = false;
};
