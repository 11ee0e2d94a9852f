#pragma once
// A number label: the 1-based number of the player's next level in the word
// game of this screen (the secondary game when isLevelScreen is set, else the
// story), shown when the label becomes active.
#include "engine/scene/Component.h"

class LevelTextDisplay : public wn::Component {
  public:
    bool isLevelScreen = false;
    void onEnable() override;
};
