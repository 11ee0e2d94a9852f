#pragma once
// Lays the children of its object out in one evenly spaced row (or column),
// all the size of the first child, and sizes the container to fit them.
#include "engine/scene/Component.h"

class DynamicContentSize : public wn::Component {
  public:
    bool isVertical = false;
    float itemSpacing = 0;
    float itemSize = 0;

    // Runs at the end of this frame, once the children of the frame exist.
    void SetSizeAndChildern();
    // The layout itself, at once.
    void layoutNow();
};
