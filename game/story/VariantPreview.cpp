/*
 * Paints a piece's meshes into an image once and hands it to the button's picture as a texture.
 * onEnable gathers the meshes through instancesOf, so the piece is read as it stands when the
 * panel opens.
 */
#include "game/story/VariantPreview.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include <cmath>

using namespace wn;

namespace {

void collect(const SceneObject& o, const Mat4& toPiece, std::vector<MeshInstance>& out) {
    for (MeshRenderer* m : o.getComponents<MeshRenderer>()) {
        if (!m->mesh) continue;
        MeshInstance inst;
        inst.mesh = m->mesh.get();
        // Going to world space and back through the piece's inverse cancels the piece's own
        // placement in the room, while children keep their offsets inside it.
        inst.model = toPiece * o.transform().localToWorldMatrix();
        inst.color = m->color;
        inst.order = m->order;
        inst.unlit = m->unlit;
        out.push_back(inst);
    }
    for (const auto& c : o.children())
        collect(*c, toPiece, out);
}

} // namespace

std::vector<MeshInstance> VariantPreview::instancesOf(const SceneObject& piece) {
    std::vector<MeshInstance> out;
    collect(piece, piece.transform().worldToLocalMatrix(), out);
    return out;
}

void VariantPreview::onEnable() {
    // A missing picture or piece does not use up the single attempt, because painted_ is set only
    // after this check.
    if (painted_ || !picture || !piece) return;
    painted_ = true;
    Renderer* renderer = context().renderer;
    const RectTransform* rt = picture->object().rectTransform();
    if (!renderer || !renderer->sdl() || !rt) return;
    const Vec2 size = rt->sizeDelta;
    const int w = int(std::lround(size.x)), h = int(std::lround(size.y));
    std::vector<MeshInstance> parts = instancesOf(*piece);
    PixelImage img = MeshSnapshot::paint(parts, w, h, view, light);
    if (img.width == 0) return;
    auto tex = std::make_shared<Texture>(
        Texture::fromRgba(renderer->sdl(), img.rgba.data(), img.width, img.height, "variant preview"));
    if (!tex->valid()) return;
    tex->setLinearFilter(true);
    picture->setTexture(std::move(tex));
}
