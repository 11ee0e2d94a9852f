#pragma once
// The way a finger takes across the letter circle to spell a word: from the
// centre of one letter to the centre of the next, never coming within reach of
// any other letter. Within reach the finger's trigger area meets that letter's,
// and the game picks it up (or, for the letter before the last, gives the last
// one back), so a straight chord that grazes a letter in between spells a
// different word. Where the chord is not clear the way bends round the letters
// in its path, usually through the middle of the circle.
//
// Pure geometry, in whatever units the caller measures in (the scripts use
// screen pixels): no scene, no engine.
#include "engine/math/Math.h"

#include <vector>

class FingerPath {
  public:
    // The way through letters[order[0]], letters[order[1]], ... as corner
    // points, first and last at letter centres. Each leg keeps more than
    // `reach` (letter radius plus finger radius) from every letter but the two
    // it joins. Empty when the input is bad or some leg has no clear way.
    static std::vector<wn::Vec2> plan(const std::vector<wn::Vec2>& letters, float reach,
                                      const std::vector<int>& order);
    // One leg of plan(): letters[from] to letters[to].
    static std::vector<wn::Vec2> planLeg(const std::vector<wn::Vec2>& letters, float reach, int from, int to);
    // The points a finger moving along `corners` passes one frame at a time:
    // every corner, and between corners equal steps no longer than `step`.
    static std::vector<wn::Vec2> steps(const std::vector<wn::Vec2>& corners, float step);
    // Distance from p to the nearest point of the segment a-b.
    static float distanceToSegment(wn::Vec2 p, wn::Vec2 a, wn::Vec2 b);
};
