#pragma once
// Marks the variant button of the look a piece of furniture shows now: the
// piece's shown child among its first three is the choice (a pick shows it at
// once, and a room set up from the store shows the saved one), so the mark
// follows whatever changed it.
#include "engine/scene/Component.h"

#include <vector>

namespace wn {
class Image;
}

class VariantChoiceMarks : public wn::Component {
  public:
    struct Card {
        wn::Image* face = nullptr;     // its border turns gold when chosen
        wn::Ref<wn::SceneObject> mark; // shown only on the chosen card
    };
    wn::Ref<wn::SceneObject> furniture;
    std::vector<Card> cards; // one per variant, in order
    wn::Color chosenBorder = wn::Color::white();
    wn::Color plainBorder = wn::Color::white();

    void onEnable() override { refresh(); }
    void update() override { refresh(); }
    // The variant shown in the room (0-based), or -1 when none of the first three is.
    int chosen() const;

  private:
    void refresh();
    int marked_ = -2;
};
