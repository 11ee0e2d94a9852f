// Device classes by screen aspect.
#include "game/play/CameraScreenHandler.h"

#include "engine/platform/Log.h"

#include <gtest/gtest.h>

TEST(CameraScreenHandler, DeviceClassesByAspect) {
    struct Case {
        int w, h;
        const char* type;
        const char* line;
    };
    // The last two rows are the edges: 2520 / 1080 is about 2.33, beyond 20:9, and falls back to
    // "ipad", while a width greater than the height ends in the 20:9 class.
    const Case cases[] = {
        {1536, 2048, "ipad", "pad 4:3"},       {1080, 1920, "iphone", "iphone 16:9"},
        {1080, 2160, "iphoneLarge", "x 18:9"}, {1080, 2340, "iponexLarge", "x 19:9"},
        {1080, 2400, "iphoneX", "x 20:9"},     {1080, 2520, "ipad", "Uncalculated screen size"},
        {2048, 1536, "iphoneX", "x 20:9"},
    };
    wn::log::setEchoToStderr(false);
    for (const Case& c : cases) {
        // A fresh capture for each case, so a line logged by an earlier one cannot satisfy the
        // checks.
        wn::log::Capture cap;
        EXPECT_EQ(CameraScreenHandler::CheckDeviceType(c.w, c.h), c.type) << c.w << "x" << c.h;
        EXPECT_TRUE(cap.contains(c.line)) << c.w << "x" << c.h;
        EXPECT_TRUE(cap.contains(std::string("Device type : ") + c.type));
    }
    wn::log::setEchoToStderr(true);
}
