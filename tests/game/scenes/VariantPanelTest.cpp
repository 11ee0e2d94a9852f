// The lounge's variant panels on screen: each card shows its own piece, drawn
// from the room's model of that variant, read back from the frame the player sees.
#include "LocationFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/story/VariantPreview.h"

#include <cmath>

namespace {

// Pixels inside obj's rectangle on screen that `matches` accepts, as a share of all of them.
template <class F> float shareOnScreen(LocationFixture& f, wn::SceneObject* obj, F matches) {
    f.engine.ui().ensureLayout(*obj);
    wn::Vec3 corners[4];
    obj->rectTransform()->worldCorners(corners);
    wn::Vec2 lo = f.engine.ui().worldToScreen(*obj, corners[0]),
             hi = f.engine.ui().worldToScreen(*obj, corners[2]);
    wn::Rect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    wn::Renderer& out = f.engine.renderer();
    std::vector<uint8_t> px = out.readPixels();
    int hits = 0, all = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x) {
            int row = out.height() - 1 - y; // screen rectangles run y up, read-back rows from the top
            if (x < 0 || row < 0 || x >= out.width() || row >= out.height()) continue;
            const uint8_t* p = &px[(size_t(row) * size_t(out.width()) + size_t(x)) * 4];
            ++all;
            hits += matches(float(p[0]), float(p[1]), float(p[2]));
        }
    return all ? float(hits) / float(all) : 0;
}

} // namespace

TEST_F(LocationFixture, VariantCardsShowTheirOwnPieceInItsColours) {
    played(11, 5);
    open();
    skipDialogue();
    // Warm light keeps red well ahead of green on terracotta and coral
    // (about 2.3 to 1), while gold, cream and white stay near 1.3 or under.
    auto terracotta = [](float r, float g, float b) { return r > 1.8f * g && r > 1.5f * b && r > 60; };
    auto gold = [](float r, float g, float b) {
        return r > 150 && g > 0.65f * r && g < 0.9f * r && b < 0.5f * r;
    };
    // White pieces come out warm white in the room's light, against a cool stage.
    auto white = [](float r, float g, float b) { return r > 200 && g > 185 && r >= b + 10; };
    struct Case {
        const char* furniture;
        int card;
        const char* what;
        bool (*fabric)(float, float, float);
        float least; // share of the picture
    } cases[] = {
        {"Curtains", 2, "terracotta velvet, not its gold rod", +terracotta, 0.08f},
        {"Bookshelf", 2, "white cubes on the stage", +white, 0.1f},
        {"Sofa", 1, "coral velvet", +terracotta, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string panel = std::string("Overlay/FurnitureTypes/") + c.furniture + "Panel";
        find("Overlay/FurnitureTypes")->setActive(true);
        find(panel)->setActive(true);
        frames(2);
        wn::SceneObject* preview = find(panel + "/Variant" + std::to_string(c.card) + "/Preview");
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->getComponent<VariantPreview>()->painted());
        EXPECT_NE(preview->getComponent<wn::Image>()->texture(), nullptr);
        const float fabric = shareOnScreen(*this, preview, c.fabric);
        EXPECT_GT(fabric, c.least);
        if (c.fabric == +terracotta) EXPECT_GT(fabric, shareOnScreen(*this, preview, gold));
        find(panel)->setActive(false);
        find("Overlay/FurnitureTypes")->setActive(false);
    }
}

// A piece is drawn from its own parts alone, wherever it stands and however
// it is turned in the room: the instances sit in the piece's own space.
TEST_F(LocationFixture, AVariantIsDrawnInItsOwnSpace) {
    played(11, 5);
    open();
    wn::SceneObject* sofa = find("Furniture/Sofa/Sofa_3");
    ASSERT_NE(sofa, nullptr);
    std::vector<wn::MeshInstance> parts = VariantPreview::instancesOf(*sofa);
    ASSERT_EQ(parts.size(), size_t(sofa->childCount()));
    for (size_t i = 0; i < parts.size(); ++i) {
        wn::Vec3 at = parts[i].model.transformPoint({0, 0, 0});
        wn::Vec3 local = sofa->child(int(i))->transform().localPosition();
        EXPECT_NEAR((at - local).length(), 0, 1e-4f) << i;
    }
}
