#pragma once
// A button's scene switch: loads the named scene at once.
#include "engine/scene/Component.h"

#include <string>

class ScreenChanger : public wn::Component {
  public:
    void LoadScene(const std::string& sceneName);
};
