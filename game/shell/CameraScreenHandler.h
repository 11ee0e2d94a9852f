#pragma once
// Classifies the screen by its aspect into one of five device classes when the
// level screen starts, widens the camera on tablets, and can lay the offered
// letters out in the fixed tablet pattern.
#include "engine/scene/Component.h"

#include <array>
#include <string>

namespace wn {
class Camera;
}

class CameraScreenHandler : public wn::Component {
  public:
    static constexpr std::array<const char*, 5> phoneType{"ipad", "iphone", "iphoneX", "iphoneLarge",
                                                          "iponexLarge"};
    static constexpr float kTabletFieldOfView = 58;

    std::string device;
    wn::Camera* MyCam = nullptr;
    wn::Ref<wn::SceneObject> OfferedLeterParent;
    bool deviceIsIpad = false;
    bool testing = false;

    void start() override;
    void update() override;

    // The device class of a screen of width x height pixels (logged).
    static std::string CheckDeviceType(int width, int height);
    void SetScreenAspect();
};
