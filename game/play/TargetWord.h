#pragma once
// One row of the target grid: the word it hides and whether it has been found.
// Its children are the letter tiles, each with an "AnimationHolder" animator
// and an "AnimationHolder/LetterImage" text.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>

class TargetWord : public wn::Component {
  public:
    std::string word; // empty on the filler row
    bool wordSolved = false;

    // Marks the word found and reveals its tiles one after another; bonus
    // tiles pay their coin as they turn.
    void ShowWord();

    // Seconds between two tiles of a reveal.
    static constexpr double kTileDelay = 0.12;

  private:
    wn::Routine reveal();
};
