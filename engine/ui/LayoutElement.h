#pragma once
// Explicit layout numbers for one object, overriding what its picture, text or
// group would say (a LayoutElement outranks every other source). A field left
// at -1 leaves that property to the others; ignoreLayout takes the object out
// of its parent's layout group altogether.
#include "engine/scene/Component.h"

namespace wn {

class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    int layoutPriority = 1;
};

} // namespace wn
