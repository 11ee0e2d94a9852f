#pragma once
// Keeps one prop of a location hidden whatever else switches it on.
#include "engine/scene/Component.h"

class DisableDustyPool : public wn::Component {
  public:
    wn::Ref<wn::SceneObject> ObjectTodisable;
    void update() override;
};
