#pragma once
// A room's progress as a bar with its "done/total" caption. In the room it
// follows the story controller as tasks are paid; on a map card it reads the
// room's story file and the store each time the map opens, and shows the
// card's finished mark once the room is done.
#include "engine/scene/Component.h"
#include "game/story/RoomProgress.h"

#include <string>

namespace wn {
class Image;
class Text;
} // namespace wn
class Story_level_script_handler;

class RoomProgressBar : public wn::Component {
  public:
    wn::Image* fill = nullptr; // a filled image, fill = done / total
    wn::Text* caption = nullptr;
    // In a room: its story controller. On the map: null, and `scene` names the room.
    Story_level_script_handler* story = nullptr;
    std::string scene;
    wn::Ref<wn::SceneObject> finishedMark; // shown once the room is finished (optional)

    void onEnable() override;
    void update() override;

    // What the bar shows now (after its last refresh).
    const RoomProgress& shown() const { return shown_; }

  private:
    void show(const RoomProgress& p);
    RoomProgress shown_;
    bool any_ = false;
};
