#pragma once
// On the level-finished popup of a story word level: once the wallet holds
// the keys for the next task of the room the player came from, the note says
// so ("You have enough keys for the next task in The Lounge"), so the player
// knows the popup's Home button leads to something to do. It watches the key
// balance, so it shows as soon as the level's key has been paid.
#include "engine/scene/Component.h"

#include <span>
#include <string>

namespace wn {
class Text;
}

class NextTaskNote : public wn::Component {
  public:
    wn::Text* text = nullptr;                // the note's line
    wn::Ref<wn::SceneObject> note;           // shown while the keys suffice
    std::span<const char* const> roomScenes; // the scenes map.json may name

    void onEnable() override;
    void update() override;

    // "You have enough keys for the next task in " + room name.
    static std::string line(const std::string& room);

  private:
    int price_ = 0; // keys of the room's next task; 0: no task to point to
};
