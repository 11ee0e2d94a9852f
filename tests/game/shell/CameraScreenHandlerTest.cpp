// Device classes by screen aspect.
#include "game/shell/CameraScreenHandler.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Each row gives a screen size, the class returned and a piece of the log line expected with it.
// Width and height are not interchangeable: 1536x2048 is "ipad", while 2048x1536 ends up as
// "iphoneX". A screen taller than the known shapes, such as 1080x2520 with a ratio of about 2.33,
// falls back to "ipad" and logs that its size was not calculated.
TEST(CameraScreenHandler, DeviceClassesByAspect) {
    struct Case {
        int w, h;
        const char* type;
        const char* line;
    };
    const Case cases[] = {
        {1536, 2048, "ipad", "pad 4:3"},       {1080, 1920, "iphone", "iphone 16:9"},
        {1080, 2160, "iphoneLarge", "x 18:9"}, {1080, 2340, "iponexLarge", "x 19:9"},
        {1080, 2400, "iphoneX", "x 20:9"},     {1080, 2520, "ipad", "Uncalculated screen size"},
        {2048, 1536, "iphoneX", "x 20:9"},
    };
    wn::log::setEchoToStderr(false);
    for (const Case& c : cases) {
        // Created anew for each row, so a line logged for an earlier size cannot satisfy a later
        // check.
        wn::log::Capture cap;
        EXPECT_EQ(CameraScreenHandler::CheckDeviceType(c.w, c.h), c.type) << c.w << "x" << c.h;
        EXPECT_TRUE(cap.contains(c.line)) << c.w << "x" << c.h;
        EXPECT_TRUE(cap.contains(std::string("Device type : ") + c.type));
    }
    wn::log::setEchoToStderr(true);
}

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Borrowed pointers into the scene that runHandler builds. They dangle once its engine is gone, so
// they may be used only inside the check callback; a second run overwrites them.
struct Tablet {
    wn::Camera* camera = nullptr;
    CameraScreenHandler* handler = nullptr;
    wn::SceneObject* letters = nullptr;
};

// A camera with the handler over a parent of `count` letters, on a screen of w x h.
void runHandler(int w, int h, int count, bool ipadLayout, Tablet& out,
                const std::function<void(Tablet&)>& check) {
    wn::Engine engine(wn::test::headlessConfig(0, w, h));
    std::string why;
    // A failed assertion here leaves runHandler only, not the calling test; the callback is then
    // skipped.
    ASSERT_TRUE(engine.init(&why)) << why;
    engine.scenes().registerScene("Cam", [&](wn::Scene& s) {
        wn::SceneObject& cam = s.createObject("Main Camera");
        out.camera = &cam.addComponent<wn::Camera>();
        out.handler = &cam.addComponent<CameraScreenHandler>();
        out.letters = &s.createObject("Letters");
        // Every letter starts at (1, 1, 0), a position the fixed layout does not use, so an
        // untouched letter can be told from a placed one.
        for (int i = 0; i < count; ++i)
            out.letters->addChild("L" + std::to_string(i)).transform().setLocalPosition({1, 1, 0});
        // Set while the scene is being built, so the handler has its letters and flag before the
        // first step.
        out.handler->OfferedLeterParent = out.letters->ref();
        out.handler->deviceIsIpad = ipadLayout;
    });
    ASSERT_TRUE(engine.scenes().loadSceneNow("Cam", &why)) << why;
    engine.step(1.0 / 60.0);
    // Has to run before shutdown, while the objects behind the pointers still exist.
    check(out);
    engine.shutdown();
}

} // namespace

// 384x512 is the same 4:3 shape as 1536x2048, so it counts as "ipad" and the field of view becomes
// 58 instead of the 60 seen on the phone.
TEST(CameraScreenHandler, TabletsWidenTheCameraAndCanUseTheFixedLetterLayout) {
    wn::log::setEchoToStderr(false);
    Tablet t;
    runHandler(384, 512, 4, true, t, [](Tablet& t) {
        EXPECT_EQ(t.handler->device, "ipad");
        EXPECT_FLOAT_EQ(t.camera->fieldOfView, 58);
        // Listed in child order: the first letter goes to (0, -70), the second to (85, 0), and so
        // on.
        const wn::Vec2 want[] = {{0, -70}, {85, 0}, {0, 90}, {-85, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(t.letters->child(i)->transform().localPosition().x, want[i].x) << i;
            EXPECT_FLOAT_EQ(t.letters->child(i)->transform().localPosition().y, want[i].y) << i;
        }
    });
    // A phone keeps its camera; seven letters have no fixed layout.
    runHandler(270, 480, 7, true, t, [](Tablet& t) {
        EXPECT_EQ(t.handler->device, "iphone");
        EXPECT_FLOAT_EQ(t.camera->fieldOfView, 60);
        // Still the starting value of 1, although the layout flag is on in this run too: the flag
        // alone does not move letters.
        EXPECT_FLOAT_EQ(t.letters->child(0)->transform().localPosition().x, 1);
    });
    wn::log::setEchoToStderr(true);
}
