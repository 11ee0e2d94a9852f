/*
 * Sorts the screen into a device class from its pixel size, then adjusts the camera and the letter
 * positions. start classifies once, sets the field of view for the "ipad" class and calls
 * SetScreenAspect; update repeats only the layout, and only while testing is set.
 */
#include "game/shell/CameraScreenHandler.h"

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

#include <vector>

using namespace wn;

std::string CameraScreenHandler::CheckDeviceType(int w, int h) {
    // Integer divisions on purpose: they compare the screen with each aspect
    // at the coarse grain the classes were drawn up with.
    std::string type;
    std::string line;
    // The first match wins, so the order matters. 1080x1920 gives 1080/9 = 120 and 1920/16 = 120,
    // hence "iphone"; 1080x2400 misses every equality, and as 120 is not below 2400/20 = 120 it
    // ends as "iphoneX".
    if (w / 3 == h / 4) {
        type = "ipad", line = "pad 4:3";
    } else if (w / 9 == h / 16) {
        type = "iphone", line = "iphone 16:9";
    } else if (w / 9 == h / 18 || double(h) / 18.5 == double(w / 9)) {
        type = "iphoneLarge", line = "x 18:9";
    } else if (w / 9 == h / 19 || double(h) / 19.5 == double(w) / 9.0) {
        type = "iponexLarge", line = "x 19:9";
    } else if (w / 9 < h / 20) {
        type = "ipad", line = "Uncalculated screen size";
    } else {
        type = "iphoneX", line = "x 20:9";
    }
    log::info(line);
    log::info("Device type : " + type);
    return type;
}

void CameraScreenHandler::start() {
    if (!MyCam) MyCam = getComponent<Camera>();
    device = CheckDeviceType(context().screenWidth, context().screenHeight);
    if (device == "ipad" && MyCam) MyCam->fieldOfView = kTabletFieldOfView;
    SetScreenAspect();
}

void CameraScreenHandler::update() {
    if (testing) SetScreenAspect();
}

void CameraScreenHandler::SetScreenAspect() {
    // The layout goes by the deviceIsIpad flag, which is separate from the device string worked
    // out in start.
    if (!deviceIsIpad || !OfferedLeterParent) return;
    static const std::vector<std::vector<Vec2>> layouts = {
        {{0, -80}, {105, 40}, {-80, 40}},
        {{0, -70}, {85, 0}, {0, 90}, {-85, 0}},
        {{0, -85}, {95, 0}, {50, 110}, {-40, 110}, {-100, 0}},
        {{0, -75}, {77, -32}, {87, 70}, {0, 95}, {-73, 67}, {-67, -42}},
    };
    int n = OfferedLeterParent->childCount();
    // There is one layout for each count from 3 to 6, so four letters use layouts[1]; other counts
    // leave the letters where they are.
    if (n < 3 || n > 6) return;
    const std::vector<Vec2>& pos = layouts[size_t(n - 3)];
    for (int k = 0; k < n; ++k)
        OfferedLeterParent->child(k)->transform().setLocalPosition({pos[size_t(k)], 0});
}
