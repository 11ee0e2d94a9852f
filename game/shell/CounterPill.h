#pragma once
// A counter's pill that widens for a long number: a short one keeps the design
// width, a longer one grows the pill about its centre up to `maxWidth`, and
// past that the text shrinks to fit (CounterText does the shrinking). It sits
// on the object of the counter's text; CounterText::show calls fit().
#include "engine/scene/Component.h"

namespace wn {
class Text;
}

class CounterPill : public wn::Component {
  public:
    float minWidth = 64;
    float maxWidth = 150;
    float padding = 12; // on each side of the number

    void fit(const wn::Text& text);
};
