// The room is kept in a texture while it draws the same, and only the sky
// behind it (the drifting clouds) is drawn again: a turned camera, a popping
// piece and a speaker moving while their line types draw it again, and every
// frame shows what drawing it whole would show.
#include "LocationFixture.h"
#include "engine/render/Renderer.h"
#include "game/story/OrbitCamera.h"
#include "tests/support/WholeFrame.h"

namespace {

struct RoomLayer : LocationFixture {
    wn::Renderer& renderer() { return engine.renderer(); }

    void openStillRoom() {
        played(3, 0);
        open("decor1");
        skipDialogue();
        // Nobody speaks now, so the people stand still in it.
        frames(10);
    }
    // The frame on screen now against the same moment drawn whole. The software
    // rasteriser rounds a blend's alpha down a little, so where translucent faces
    // (the soft shadows, one over another) lie on the room, the kept room is a few
    // units short of opaque and lets as much of the sky through; elsewhere it is exact.
    void expectSameAsDrawnWhole(const std::string& what) {
        const wn::test::FrameDifference d =
            wn::test::differenceFromWholeFrame(engine, contentDir / "whole.png");
        EXPECT_LE(d.largest, 5) << what << ": " << d.bytes << " bytes differ from the frame drawn whole";
        EXPECT_LT(d.bytes, 540u * 960u / 50) << what; // under a fiftieth of the pixels
    }
    // Frames until the kept room is reused (at most n); whether it was.
    bool settles(int n = 240) {
        for (int k = 0; k < n; ++k) {
            frames(1);
            if (renderer().stats().layerReused) return true;
        }
        return false;
    }
};

TEST_F(RoomLayer, AStillRoomIsDrawnOnceWhileTheCloudsDrift) {
    openStillRoom();
    ASSERT_TRUE(settles());
    wn::SceneObject* clouds = find("Sky/Clouds");
    ASSERT_NE(clouds, nullptr);
    const wn::Quat before = clouds->transform().rotation();
    const int changes = renderer().layerChanges();
    seconds(2);
    EXPECT_NE(clouds->transform().rotation().w, before.w) << "the clouds turned meanwhile";
    EXPECT_EQ(renderer().layerChanges(), changes);
    EXPECT_TRUE(renderer().stats().layerReused);
    expectSameAsDrawnWhole("the still room over moved clouds");
}

TEST_F(RoomLayer, ATurnedCameraAPopAndAMovingFigureDrawTheRoomAgain) {
    openStillRoom();
    ASSERT_TRUE(settles());
    auto* orbit = engine.scenes().activeScene()->findObjectOfType<OrbitCamera>();
    ASSERT_NE(orbit, nullptr);

    orbit->orbitBy({40, 0});
    frames(1);
    EXPECT_FALSE(renderer().stats().layerReused) << "the camera turned";
    expectSameAsDrawnWhole("while the camera turns");
    EXPECT_TRUE(settles()) << "the camera came to rest";

    wn::SceneObject* furniture = find("Furniture");
    ASSERT_NE(furniture, nullptr);
    wn::SceneObject* piece = nullptr;
    for (const auto& p : furniture->children())
        if (!p->activeSelf() && p->getComponent<wn::Animator>()) piece = p.get();
    ASSERT_NE(piece, nullptr) << "a piece not yet shown";
    piece->setActive(true);
    if (!piece->children().empty()) piece->children().front()->setActive(true);
    piece->getComponent<wn::Animator>()->play("overall_furniture_animation");
    frames(6);
    EXPECT_FALSE(renderer().stats().layerReused) << "the piece pops";
    expectSameAsDrawnWhole("while a piece pops");
    EXPECT_TRUE(settles()) << "the piece came to rest";
}

TEST_F(RoomLayer, ASpeakerMovesWhileTheLineTypesAndTheRoomRestsWhileItWaits) {
    played(3, 0);
    open("decor1");
    auto* story = engine.scenes().activeScene()->findObjectOfType<Story_level_script_handler>();
    ASSERT_NE(story, nullptr);
    ASSERT_TRUE(active("Overlay/DialoguePanel"));
    ASSERT_TRUE(story->lineTyping());
    const int changes = renderer().layerChanges();
    frames(10);
    EXPECT_GE(renderer().layerChanges() - changes, 8) << "the speaker breathes, nods and waves";
    expectSameAsDrawnWhole("while a line types");

    // The line shown whole waits for the reader: nobody moves, the room rests.
    seconds(Story_level_script_handler::kDoubleTapSeconds + 0.05);
    if (story->lineTyping()) tap("Overlay/DialoguePanel/Box/NextButton");
    frames(2);
    ASSERT_FALSE(story->lineTyping());
    ASSERT_TRUE(active("Overlay/DialoguePanel"));
    EXPECT_TRUE(settles()) << "the room rests while the line waits";
    const int resting = renderer().layerChanges();
    seconds(2);
    EXPECT_EQ(renderer().layerChanges(), resting);
    expectSameAsDrawnWhole("while the line waits");
}

} // namespace
