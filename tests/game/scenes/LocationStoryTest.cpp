// The story controller and the placement controller in the real lounge:
// first entry, paying, the drop radius, the cleaning, key flights, variants,
// taps on furniture, a finished room and broken story files.
#include "LocationFixture.h"

#include "engine/platform/Log.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/story/OrbitCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace wn;

// Starts from an empty store, so the room's first entry pays the grant, speaks its lines and only
// then offers the cleaning. The second half reloads the room on the same store to show that the
// grant is paid once.
TEST_F(LocationFixture, FreshInstallSpeaksFirstThenOffersTheCleaningWithItsTutorial) {
    Story_level_script_handler& sh = open();
    // The first-start grant, once.
    EXPECT_EQ(prefs().getInt("KeyCount"), 3);
    EXPECT_EQ(prefs().getInt("CoinsCount"), 100);
    EXPECT_EQ(prefs().getString("once_in_life"), "sds");
    EXPECT_EQ(prefs().getInt("word_match_level"), 1);
    EXPECT_TRUE(active("Overlay/DialoguePanel"));
    EXPECT_TRUE(active("Overlay/DialoguePanel/Box/Portraits/mia"));
    EXPECT_FALSE(active("Overlay/DialoguePanel/Box/Portraits/theo"));
    EXPECT_FALSE(active("HUD/Hud/Tasks/Task1"));
    // Four lines, the last one hides the box on the next tap and offers the task.
    for (int line = 0; line < 3; ++line) {
        // readLine() moves on by exactly one line: a line still typing takes an extra tap to show
        // it whole, followed by a pause. Three passes therefore leave the fourth line, Theo's, in
        // the box.
        readLine();
        EXPECT_TRUE(active("Overlay/DialoguePanel")) << line;
    }
    EXPECT_TRUE(active("Overlay/DialoguePanel/Box/Portraits/theo"));
    EXPECT_FALSE(active("HUD/Hud/Tasks/Task1"));
    readLine();
    EXPECT_FALSE(active("Overlay/DialoguePanel"));
    EXPECT_TRUE(active("HUD/Hud/Tasks/Task1"));
    EXPECT_TRUE(active("Overlay/FirstTutorial"));
    EXPECT_EQ(prefs().getInt("KeyCountAnim"), 1);
    EXPECT_EQ(sh.money_to_buy_furniture->text, "1");
    // Despite its name, coins_text shows the keys: 3 here, while CoinsCount is 100.
    EXPECT_EQ(dd().coins_text->text, "3");

    // A later entry never pays the grant again.
    prefs().setInt("KeyCount", 7);
    // The stored "tutsoff" keeps the tutorial closed on the next entry. Seven keys differ from the
    // granted 3, so a second grant would show whether it overwrote the count or added to it.
    prefs().setString("tutsoff", "tutsoff");
    open();
    skipDialogue();
    EXPECT_EQ(prefs().getInt("KeyCount"), 7);
    EXPECT_TRUE(active("HUD/Hud/Tasks/Task1"));
    EXPECT_FALSE(active("Overlay/FirstTutorial"));
}

// Pins the drop radius from both sides. The picture is grabbed at its centre, so the pointer's
// offset at release is also the picture's offset from the target.
TEST_F(LocationFixture, DropWithin99PixelsCleansAndAt100SpringsBack) {
    struct Case {
        float offset;
        bool cleans;
    };
    for (Case c : {Case{100, false}, Case{99, true}}) {
        SCOPED_TRACE(c.offset);
        // Each case needs a first visit again; otherwise flags left by the previous pass would
        // change what the room offers.
        prefs().deleteAll();
        open();
        skipDialogue();
        tap("HUD/Hud/Tasks/Task1");
        ASSERT_TRUE(active("Overlay/DragDropPanel"));
        // Taken before the drag, because a refused drop has to put the picture back at exactly
        // this position.
        Vec2 start = dd().draggable_pic->rectTransform()->anchoredPosition;
        dropAt({c.offset, 0});
        EXPECT_NEAR(dd().distance, c.offset, 0.6f);
        // "cleanOnce" plus the scene name is written when the drop is accepted, so it tells an
        // accepted drop from a refused one without waiting for the effect.
        EXPECT_EQ(prefs().getString("cleanOncedecor1") == "sds", c.cleans);
        EXPECT_EQ(active("Overlay/DragDropPanel"), !c.cleans);
        if (!c.cleans) EXPECT_EQ(dd().draggable_pic->rectTransform()->anchoredPosition, start);
    }
}

// The cleaning runs in stages at 60 frames a second. The dust is still there 27 frames after the
// drop, gone with the lights on after 33, and the level is saved and paid for by 63. The checks
// stand on either side of each change.
TEST_F(LocationFixture, FirstDropCleansWithoutKeysFlyingAndCompletesAtTheDelay) {
    open();
    skipDialogue();
    tap("HUD/Hud/Tasks/Task1");
    dropAt({0, 0});
    EXPECT_TRUE(active("DustCloud"));
    EXPECT_EQ(dd().key(2), nullptr);
    EXPECT_FALSE(std::any_of(dd().animate.begin(), dd().animate.end(), [](bool b) { return b; }));
    seconds(0.45);
    EXPECT_TRUE(active("Dust"));
    // Level keys are made of "1", the level number and the scene name: "11decor1" is level 1 and
    // "113decor1" is level 13.
    EXPECT_EQ(prefs().getString("11decor1"), "");
    seconds(0.1);
    EXPECT_FALSE(active("Dust"));
    EXPECT_TRUE(active("RoomLights/CleanLights"));
    EXPECT_EQ(prefs().getString("11decor1"), "");
    seconds(0.5);
    EXPECT_EQ(prefs().getString("11decor1"), "true");
    // The price of 1 comes off the 3 granted keys only when the cleaning completes, unlike the
    // furniture levels below, which pay at the drop.
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
    EXPECT_FALSE(active("DustCloud"));
    EXPECT_FALSE(std::any_of(dd().animate.begin(), dd().animate.end(), [](bool b) { return b; }));
}

// The lounge's cleaning starts before the keys are counted: the drop is accepted and the dust
// cloud plays, and only at the end does the missing key bring up the popup.
TEST_F(LocationFixture, LoungeCleaningWithTooFewKeysPlaysTheEffectButShowsThePopup) {
    // Marking the first start as done holds back the grant, which would otherwise replace the zero
    // with 3 keys.
    prefs().setString("once_in_life", "sds");
    prefs().setInt("KeyCount", 0);
    open();
    skipDialogue();
    tap("HUD/Hud/Tasks/Task1");
    dropAt({0, 0});
    EXPECT_EQ(prefs().getString("cleanOncedecor1"), "sds");
    EXPECT_TRUE(active("DustCloud"));
    seconds(1.1);
    EXPECT_TRUE(active("Overlay/PlayForMoney"));
    // The level stays open although its cleaning flag is already set, so the two keys can disagree
    // after an unpaid cleaning.
    EXPECT_EQ(prefs().getString("11decor1"), "");
    EXPECT_EQ(prefs().getInt("KeyCount"), 0);
    // Its button goes to a word level in story mode.
    tap("Overlay/PlayForMoney/AnimationHolder/PlayButton");
    EXPECT_EQ(prefs().getString("FromLevelScreen"), "false");
    EXPECT_EQ(prefs().getString("tutsoff"), "tutsoff");
    // The room's name is stored on the way out to the word level.
    EXPECT_EQ(prefs().getString("Home_Save_Scene"), "decor1");
}

TEST_F(LocationFixture, ThreeKeysStartHalfASecondApartWithTheirSounds) {
    played(12, 5); // level 13, the fireplace, costs 3
    open();
    skipDialogue();
    ASSERT_TRUE(active("HUD/Hud/Tasks/Task13"));
    tap("HUD/Hud/Tasks/Task13");
    dropAt({0, 0});
    // Paid once, before anything flies.
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
    EXPECT_EQ(dd().coins_text->text, "2");
    // The level is saved together with the payment while the keys are still to fly, so the flight
    // is only for show: 5 keys less 3 leaves 2 from the first frame.
    EXPECT_EQ(prefs().getString("113decor1"), "true");
    ASSERT_NE(dd().key(3), nullptr);
    EXPECT_EQ(dd().starKey.get(), dd().key(3));
    // Frame by frame: when each key takes off, and the sounds of their arrivals.
    using S = SoundsNames::Sound;
    // -1 means the key has not been seen taking off; otherwise this holds the frame number at
    // which its flag was first up.
    int started[3] = {-1, -1, -1};
    std::vector<S> keys;
    // The first five frames run even if nothing reports busy yet, and 240 frames, four seconds,
    // bound the loop should a flight never end.
    for (int f = 0; f < 240 && (dd().busy() || f < 5); ++f) {
        for (int k = 0; k < 3; ++k)
            if (started[k] < 0 && dd().animate[size_t(k)]) started[k] = f;
        frames(1);
        // The same clip stays on the source for many frames, so a sound is noted only when it
        // differs from the last one noted.
        auto s = lastSfx();
        if (s && (*s == S::key1 || *s == S::key2 || *s == S::key3) && (keys.empty() || keys.back() != *s))
            keys.push_back(*s);
    }
    EXPECT_FALSE(dd().busy());
    EXPECT_EQ(started[0], 0);
    // Half a second is 30 frames, so the second key leaves near frame 30 and the third near 60,
    // with one frame of tolerance.
    EXPECT_NEAR(started[1], 30, 1);
    EXPECT_NEAR(started[2], 60, 1);
    EXPECT_EQ(keys, (std::vector<S>{S::key1, S::key2, S::key3}));
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
}

TEST_F(LocationFixture, PaidKeysFlyFromTheKeyCounterToTheTask) {
    played(8, 4); // level 9 costs 2
    open();
    skipDialogue();
    ASSERT_TRUE(active("HUD/Hud/Tasks/Task9"));
    Vec2 counter = screenOf(find("HUD/Hud/KeyCounter"));
    tap("HUD/Hud/Tasks/Task9");
    Vec2 spot = screenOf(dd().drop_position.get());
    // Without this distance the end checks would prove little. The tolerance is about 48 pixels
    // (2000 / 60 + 15), so with more than 200 between the ends no point can pass for both.
    ASSERT_GT(std::hypot(spot.x - counter.x, spot.y - counter.y), 200.0f) << "the two are apart";
    dropAt({0, 0});
    // key() counts from 1 while animate counts from 0, so key(1) goes with animate[0].
    SceneObject* keys[2] = {dd().key(1), dd().key(2)};
    ASSERT_NE(keys[0], nullptr);
    ASSERT_NE(keys[1], nullptr);
    // Each key takes off at the counter and is last seen next to the task.
    std::optional<Vec2> first[2], last[2];
    // A key is destroyed when it arrives, in the middle of the loop below. A Ref then yields null,
    // where the plain pointers above would dangle.
    Ref<SceneObject> refs[2] = {keys[0]->ref(), keys[1]->ref()};
    for (int f = 0; f < 240 && (dd().busy() || f < 5); ++f) {
        for (int k = 0; k < 2; ++k)
            if (SceneObject* key = refs[k].get(); key && dd().animate[size_t(k)]) {
                // Sampled before the frame is stepped, so the first sample is the take-off point.
                // The last is overwritten until the key lands and so lies at most about one frame
                // short of the task.
                Vec2 p = screenOf(key->child(0));
                if (!first[k]) first[k] = p;
                last[k] = p;
            }
        frames(1);
    }
    // Within a frame's flight (2000 px/s) of either end.
    const float near = drad_drop_system_activate::kKeySpeed / 60 + 15;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k + 1);
        ASSERT_TRUE(first[k] && last[k]);
        EXPECT_LT(std::hypot(first[k]->x - counter.x, first[k]->y - counter.y), near);
        EXPECT_LT(std::hypot(last[k]->x - spot.x, last[k]->y - spot.y), near);
        EXPECT_FALSE(refs[k]) << "gone once it arrived";
    }
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
}

// Price equal to the keys held is the boundary case: 1 - 1 = 0 must buy the sofa and not open the
// popup for too few keys.
TEST_F(LocationFixture, ExactPriceIsAcceptedAndLeavesNoKeys) {
    played(1, 1); // the sofa costs 1
    open();
    skipDialogue();
    tap("HUD/Hud/Tasks/Task2");
    dropAt({0, 0});
    EXPECT_EQ(prefs().getInt("KeyCount"), 0);
    EXPECT_EQ(prefs().getString("12decor1"), "true");
    EXPECT_TRUE(active("Furniture/Sofa"));
    EXPECT_TRUE(active("Overlay/FurnitureTypes/SofaPanel"));
}

TEST_F(LocationFixture, ThirdVariantIsKeptAfterTheCrossAndAfterAReload) {
    played(1, 3);
    open();
    skipDialogue();
    tap("HUD/Hud/Tasks/Task2");
    dropAt({0, 0});
    ASSERT_TRUE(active("Overlay/FurnitureTypes/SofaPanel"));
    tap("Overlay/FurnitureTypes/SofaPanel/Variant3");
    // The stored choice counts from 0 and the object names from 1, so Variant3 is saved as 2 and
    // shows Sofa_3.
    EXPECT_EQ(prefs().getInt("Sofadecor1"), 2); // saved at once
    tap("Overlay/FurnitureTypes/SofaPanel/Cross");
    EXPECT_FALSE(active("Overlay/FurnitureTypes"));
    EXPECT_TRUE(active("Furniture/Sofa/Sofa_3"));
    EXPECT_FALSE(active("Furniture/Sofa/Sofa_1"));
    EXPECT_EQ(prefs().getInt("Sofadecor1"), 2);
    // Loading the room again rebuilds it from the store, so this shows the choice was saved and
    // not merely left visible.
    open();
    EXPECT_TRUE(active("Furniture/Sofa/Sofa_3"));
    EXPECT_FALSE(active("Furniture/Sofa/Sofa_1"));
    EXPECT_FALSE(active("Furniture/Sofa/Sofa_2"));
}

TEST_F(LocationFixture, TapOnFurnitureReopensItsPanelButNotThroughAPopup) {
    played(2, 0);
    open();
    skipDialogue();
    Vec2 sofa;
    {
        auto* cam = Camera::main(*engine.scenes().activeScene());
        ASSERT_NE(cam, nullptr);
        // A piece of furniture has no screen rectangle to tap, so a point 0.4 above the sofa's
        // origin is projected through the main camera.
        Vec3 s = cam->worldToScreenPoint(find("Furniture/Sofa")->transform().position() + Vec3{0, 0.4f, 0});
        sofa = {s.x, s.y};
    }
    tap("HUD/Hud/SettingsButton");
    ASSERT_TRUE(active("Overlay/Settings"));
    tapAt(sofa);
    EXPECT_FALSE(active("Overlay/FurnitureTypes/SofaPanel"));
    tap("Overlay/Settings/AnimationHolder/CloseButton");
    EXPECT_FALSE(active("Overlay/Settings"));
    // The same point is tapped again with the popup closed. This shows that the first tap was
    // stopped by the popup and had not simply missed the sofa.
    tapAt(sofa);
    EXPECT_TRUE(active("Overlay/FurnitureTypes/SofaPanel"));
}

TEST_F(LocationFixture, FinishedLocationShowsEveryPieceAndNoTask) {
    played(14, 2);
    // The end of the story has a key of its own, separate from the fourteen level keys set by
    // played().
    prefs().setString("1decor1", "end");
    prefs().setInt("Curtainsdecor1", 1);
    Story_level_script_handler& sh = open();
    EXPECT_TRUE(sh.storyEnded());
    for (const char* f : {"Sofa", "Rug", "CoffeeTable", "TvStand", "Fireplace", "Chandelier"})
        EXPECT_TRUE(active(std::string("Furniture/") + f)) << f;
    EXPECT_TRUE(active("Furniture/Curtains/Curtains_2"));
    EXPECT_FALSE(active("Furniture/Curtains/Curtains_1"));
    // Every task button is checked, since a finished room must not offer a level that is already
    // paid for.
    for (int t = 1; t <= 14; ++t)
        EXPECT_FALSE(active("HUD/Hud/Tasks/Task" + std::to_string(t))) << t;
    EXPECT_FALSE(active("Overlay/DialoguePanel"));
    EXPECT_TRUE(active("HUD/Hud"));
    EXPECT_FALSE(active("Dust"));
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
    // Nothing to pay or play for: no price, no Play; the room says it is done.
    EXPECT_FALSE(active("HUD/Hud/PriceBadge"));
    EXPECT_FALSE(active("HUD/Hud/PlayButton"));
    EXPECT_TRUE(active("HUD/Hud/FinishedPanel/MapButton"));
}

TEST_F(LocationFixture, LastLevelEndsTheStoryAndTheClosingHooksRunInOrder) {
    // Five keys are just enough for the last level, which costs 5.
    played(13, 5);
    Story_level_script_handler& sh = open();
    skipDialogue();
    tap("HUD/Hud/Tasks/Task14");
    dropAt({0, 0});
    ASSERT_TRUE(active("Overlay/FurnitureTypes/ChandelierPanel"));
    // The closing waits for the variant panel: the story is marked as ended and the HUD hidden
    // once the choice is confirmed.
    tap("Overlay/FurnitureTypes/ChandelierPanel/Tick");
    EXPECT_EQ(prefs().getInt("story_selection"), 1);
    EXPECT_EQ(prefs().getString("1decor1"), "end");
    EXPECT_FALSE(active("HUD/Hud"));
    EXPECT_TRUE(active("Closing/AnimLastCanvas"));
    EXPECT_FALSE(sh.playBtn->activeSelf());
    tap("Closing/AnimLastCanvas/AnimationHolder/LightsButton");
    EXPECT_TRUE(active("RoomLights/Lights"));
    EXPECT_FALSE(active("Closing/AnimLastCanvas"));
    EXPECT_TRUE(sh.AnimLast->enabled());
    auto* orbit = find("Main Camera")->getComponent<OrbitCamera>();
    // The closing runs on time from the lights button. At 3.5 seconds the camera is in mid-sweep
    // with the confetti out, by 7 the second canvas is up, and by 8.8 the popup for moving on.
    // Each wait also checks that the next stage has not come early.
    seconds(3.5);
    EXPECT_GT(orbit->sweepYaw, 30.0f);
    EXPECT_LT(orbit->sweepYaw, 330.0f);
    EXPECT_TRUE(active("Closing/ClosingSequence/Confetti"));
    EXPECT_FALSE(active("Closing/AnimLast2Canvas"));
    seconds(3.5);
    EXPECT_TRUE(active("Closing/AnimLast2Canvas"));
    EXPECT_FALSE(active("Closing/MoveLocationPopup"));
    seconds(1.8);
    EXPECT_TRUE(active("Closing/MoveLocationPopup"));
    tap("Closing/MoveLocationPopup/AnimationHolder/MoveButton");
    EXPECT_EQ(prefs().getString("MoveLocation"), "true");
}

TEST_F(LocationFixture, OrbitKeepsTheButtonOverItsFurnitureAndTheCameraAboveTheFloor) {
    played(1, 3);
    open();
    skipDialogue();
    SceneObject* button = find("HUD/Hud/Tasks/Task2");
    ASSERT_TRUE(button && button->activeInHierarchy());
    auto* orbit = find("Main Camera")->getComponent<OrbitCamera>();
    auto* cam = Camera::main(*engine.scenes().activeScene());
    // The button floats over the middle of the sofa's bounds.
    SceneObject* sofa = find("Furniture/Sofa");
    // The collider's centre is in the sofa's own space and has to be brought into the world before
    // the camera can project it.
    Vec3 spot = sofa->transform().transformPoint(sofa->getComponent<BoxCollider>()->center);
    // Drag on the empty room (away from every button) to orbit.
    Vec2 from{60, 480}, to{260, 470};
    input().pointerMoveTo(from);
    input().pointerDownAt(from);
    frames(1);
    for (int k = 1; k <= 10; ++k) {
        input().pointerMoveTo(Vec2::lerp(from, to, float(k) / 10));
        frames(1);
    }
    input().pointerUpAt(to);
    // Gives the camera time to come to rest after the drag, so that button and projection are
    // compared for a settled view.
    seconds(1.5);
    Vec3 v = cam->worldToViewportPoint(spot);
    // The anchors are fractions of the screen, as viewport coordinates are, so the two compare
    // directly; 0.01 is 5.4 pixels across the 540-pixel width.
    EXPECT_NEAR(button->rectTransform()->anchorMin.x, v.x, 0.01f);
    EXPECT_NEAR(button->rectTransform()->anchorMin.y, v.y, 0.01f);
    // The yaw starts at 36. Unless it really changed, the button checks above would also pass with
    // a camera that never moved.
    EXPECT_GT(std::fabs(orbit->yaw() - 36), 5.0f);
    // However far the player drags up or down, the camera stays between its angles.
    for (float dy : {-5000.0f, 5000.0f}) {
        // Calls the orbit directly with a drag far longer than the 960-pixel screen, so that the
        // pitch limits have to stop it.
        orbit->orbitBy({0, dy});
        seconds(2);
        EXPECT_GE(orbit->pitch(), orbit->minPitch);
        EXPECT_LE(orbit->pitch(), orbit->maxPitch);
        EXPECT_GT(cam->transform().position().y, 0.5f);
    }
}

// Three kinds of fault, one per scene: decor2 has no file, decor3 is not valid JSON, and decor4 is
// well formed but breaks the price range. A refused load must leave the player in the old room
// with the store untouched.
TEST_F(LocationFixture, BrokenStoryFilesDoNotOpenTheLocation) {
    std::ofstream(contentDir / "story" / "decor3.json") << "{\n  \"location\": \"decor3\",\n  oops\n}";
    std::string text;
    {
        std::ifstream in(std::filesystem::path(WORDNEST_SOURCE_DIR) / "content/story/decor1.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto at = text.find("\"object_price\": 5");
    ASSERT_NE(at, std::string::npos);
    std::string pricey = text;
    // The 17 characters replaced are the whole of "object_price": 5 with its quotes, turning the
    // price into 7.
    pricey.replace(at, 17, "\"object_price\": 7");
    auto loc = pricey.find("\"decor1\"");
    // The copy must also name its own scene, so that the price is the only thing wrong with it.
    pricey.replace(loc, 8, "\"decor4\"");
    std::ofstream(contentDir / "story" / "decor4.json") << pricey;

    open();
    // Set after the room has opened, because the first entry pays its own 3 keys.
    prefs().setInt("KeyCount", 9);
    std::vector<std::string> errors;
    int sink = log::addSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    struct Case {
        const char* scene;
        const char* fault;
    };
    for (Case c : {Case{"decor2", "story/decor2.json: missing"},
                   Case{"decor3", "story/decor3.json: line 3: malformed JSON"},
                   Case{"decor4", "story/decor4.json: location 1 level 14: price 7 is outside 1 to 5"}}) {
        SCOPED_TRACE(c.scene);
        errors.clear();
        std::string why;
        EXPECT_FALSE(engine.scenes().loadSceneNow(c.scene, &why));
        // Two frames give a wrongly queued scene switch the chance to take effect before the
        // active scene is checked.
        frames(2);
        EXPECT_EQ(engine.scenes().activeScene()->name(), "decor1");
        // One fault gives one error line; a second would mean that loading went on past the first.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
        EXPECT_EQ(prefs().getInt("KeyCount"), 9);
        EXPECT_FALSE(prefs().hasKey(std::string("cleanOnce") + c.scene));
    }
    log::removeSink(sink);
}

// Leaving while keys are in the air must neither lose the purchase nor charge for it again, which
// works because both payment and level are stored at the drop.
TEST_F(LocationFixture, AFlightCutShortByASceneChangePaysOnceAndKeepsTheLevel) {
    played(12, 5); // level 13, the fireplace, costs 3
    open();
    skipDialogue();
    tap("HUD/Hud/Tasks/Task13");
    dropAt({0, 0});
    // Ten frames are well short of frame 30, when the second key would leave, so the scene is
    // replaced with most of the flight still to come.
    frames(10); // keys still in the air
    ASSERT_TRUE(dd().busy());
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
    open(); // the player leaves mid-flight and comes back
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
    EXPECT_EQ(prefs().getString("113decor1"), "true");
    EXPECT_TRUE(active("Furniture/Fireplace"));
    skipDialogue();
    EXPECT_TRUE(active("HUD/Hud/Tasks/Task14"));
    EXPECT_FALSE(active("HUD/Hud/Tasks/Task13"));
    // Longer than the take-offs would have needed, so a payment left over from the abandoned
    // flight would show in the count by now.
    seconds(3);
    EXPECT_EQ(prefs().getInt("KeyCount"), 2);
}
