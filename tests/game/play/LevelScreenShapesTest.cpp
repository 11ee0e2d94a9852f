// The level screen at the window shapes players have (tall and short phones,
// a 3:4 tablet, a landscape desktop), with the bottom banner: nothing moves
// when it arrives, the praise word keeps clear of the grid and the strip, the
// house advertisement covers the banner and leaves the title alone, and the
// pause card fits what it holds.
#include "PlayFixture.h"

#include "engine/ui/Text.h"
#include "game/ads/BannerSettings.h"
#include "game/ads/BannerState.h"
#include "game/ads/CustomAdPopup.h"
#include "game/ads/SandboxAdOverlay.h"

#include <algorithm>

using namespace wn;

namespace {

struct Shape {
    const char* name;
    int width, height;
};

struct LevelShapes : PlayFixture, ::testing::WithParamInterface<Shape> {
    LevelShapes() : PlayFixture(GetParam().width, GetParam().height) {}
    void TearDown() override {
        BannerState::setShowing(false); // a process-wide fact the next test must not inherit
        PlayFixture::TearDown();
    }
    Rect rectOf(const std::string& path) {
        SceneObject* o = at(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->rectTransform()->worldRect() : Rect{};
    }
    // Objects of the scenes kept across loads (the ad layer's canvases).
    SceneObject* at(const std::string& path) { return engine.scenes().find(path); }
};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return info.param.name;
}

const Shape kShapes[] = {
    {"Phone9by16", 540, 960},
    {"TallPhone", 540, 1170},
    {"Tablet3by4", 768, 1024},
    {"Landscape", 1280, 720},
};

} // namespace

TEST_P(LevelShapes, ADragInProgressWhenTheBannerArrivesStillSpellsItsWordAndNothingMoves) {
    GameplayManager& gm = open(0); // ate, eat, tea on the letters t, a, e
    frames(2);
    const std::vector<OfferedLetter*> eat = lettersFor("eat");
    const Rect circle = rectOf("Canvas/Circle");
    const Rect board = rectOf("Canvas/Board");
    const Vec2 t = screenOf(eat[2]); // where the player sees the last letter
    press({eat[0], eat[1]});
    // The banner arrives seconds into the level, under the finger.
    BannerState::setShowing(true);
    frames(2);
    EXPECT_EQ(rectOf("Canvas/Circle"), circle);
    EXPECT_EQ(rectOf("Canvas/Board"), board);
    const Vec2 from = input().pointerPosition();
    for (int k = 1; k <= 6; ++k) {
        input().pointerMoveTo(Vec2::lerp(from, t, float(k) / 6));
        frames(1);
    }
    release();
    const std::vector<std::string>& found = finger().finishedWords;
    EXPECT_NE(std::find(found.begin(), found.end(), "eat"), found.end()) << "the drag read another word";
    // The strip the banner takes was free from the first frame.
    for (const Ref<SceneObject>* aid : {&gm.Shuffle, &gm.Hints, &gm.HandPick, &gm.ExtraWords})
        EXPECT_GE((*aid)->rectTransform()->worldRect().y, BannerState::stripHeight - 0.5f) << (*aid)->name();
    EXPECT_GE(circle.y, BannerState::stripHeight - 0.5f);
}

TEST_P(LevelShapes, ThePraiseWordCoversNoTileAndNoLetterOfTheStrip) {
    // The level has five words in two columns; the banner comes once it is up.
    GameplayManager& gm = open(1);
    frames(2);
    BannerState::setShowing(true);
    frames(2);
    const Rect praise = rectOf("Canvas/PraiseAnchor");
    // At the top of its pop the word grows by 15% and rises 12 units.
    const float half = praise.h * 1.15f / 2;
    const float top = praise.center().y + half + 12, bottom = praise.center().y - half;
    float lowestTile = 1e9f;
    for (SceneObject* row : gm.wordRows())
        for (int n = 0; n < row->childCount(); ++n)
            lowestTile = std::min(lowestTile, row->child(n)->rectTransform()->worldRect().y);
    ASSERT_LT(lowestTile, 1e9f);
    EXPECT_LE(top, lowestTile) << "the praise word covers the lowest row of tiles: " << top << " over "
                               << lowestTile;
    const Rect strip = rectOf("Canvas/Strip/SelectedLetters/Letters");
    EXPECT_GE(bottom, strip.y + strip.h)
        << "the praise word covers the letters being spelled: " << praise.y << " + " << praise.h;
    // The grid itself stays on its board.
    const Rect board = rectOf("Canvas/Board");
    EXPECT_GE(lowestTile, board.y);
}

TEST_P(LevelShapes, TheHouseAdCoversTheBannerAndLeavesTheTitleAlone) {
    open(0);
    BannerState::setShowing(true);
    ASSERT_NE(SandboxAdOverlay::instance, nullptr);
    CustomAdPopup* popup = engine.scenes().persistentScene().findObjectOfType<CustomAdPopup>(true);
    ASSERT_NE(popup, nullptr);
    SceneObject* banner = SandboxAdOverlay::instance->bannerPanel.get();
    SceneObject* house = popup->custAdPopup.get();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(house, nullptr);
    banner->setActive(true);
    house->setActive(true);
    frames(1);
    Vec2 p;
    ASSERT_TRUE(engine.ui().objectScreenCenter(*banner, p));
    SceneObject* hit = engine.ui().objectAt(engine.scenes(), p);
    ASSERT_NE(hit, nullptr);
    bool inHouseAd = false;
    for (SceneObject* o = hit; o; o = o->parent())
        inHouseAd = inHouseAd || o == house;
    EXPECT_TRUE(inHouseAd) << "the banner is drawn over the house ad: " << hit->name();

    const Rect title = rectOf("Canvas/TopBar/LevelNameAndNumber");
    for (const char* part : {"Caption", "Framed", "Unframed"}) {
        const Rect r = house->find(part)->rectTransform()->worldRect();
        EXPECT_LE(r.y + r.h, title.y) << part << " runs into the level's title";
    }
    house->setActive(false);
    banner->setActive(false);
}

TEST_P(LevelShapes, ThePauseCardFitsItsContent) {
    open(0);
    SceneObject* card = find("Canvas/PopUps/PausePopup/AnimationHolder");
    ASSERT_NE(card, nullptr);
    const Rect c = card->rectTransform()->worldRect();
    float low = 1e9f, high = -1e9f;
    for (int n = 0; n < card->childCount(); ++n) {
        const Rect r = card->child(n)->rectTransform()->worldRect();
        low = std::min(low, r.y);
        high = std::max(high, r.y + r.h);
    }
    const float above = c.y + c.h - high, below = low - c.y;
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
    EXPECT_NEAR(above, below, 20) << "uneven margins: " << above << " above, " << below << " below";
    EXPECT_LE(below, 100) << "the card's bottom is empty";
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelShapes, ::testing::ValuesIn(kShapes), shapeName);
