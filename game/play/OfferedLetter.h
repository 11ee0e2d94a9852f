#pragma once
// One letter of the circle the player drags across. Sits on
// "AnimationHolder/LetterHolder" of an offered letter, beside the trigger area
// (tag "Letter") the finger meets.
#include "engine/scene/Component.h"

#include <string>

namespace wn {
class Text;
}

class OfferedLetter : public wn::Component {
  public:
    std::string letter; // as written in the catalogue
    // The face at the child "LetterImage", found when the letter is created.
    wn::Text* letterHolder = nullptr;

    void awake() override;
};
