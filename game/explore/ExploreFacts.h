#pragma once
// What the explorer reads off the running game between its inputs: the
// controls a finger can reach, what may hold the screen for a while, the
// stored progress and the events a step left in it. Reads only; every input
// goes through script lines.
#include "engine/math/Math.h"
#include "game/explore/ExploreRules.h"

#include <map>
#include <string>
#include <vector>

namespace wn {
class Engine;
}

namespace explore {

using wn::Vec2;
using wn::Vec3;

struct Control {
    std::string label;
    std::string path;
    Vec2 screen; // pixels, y up
};

// The buttons and toggles a finger could tap now (visible, interactable, not covered).
std::vector<Control> tappableControls(wn::Engine& engine);
// The letter circle takes a drag: a word level is open, its letters show and
// nothing holds the board.
bool letterCircleTakesInput(wn::Engine& engine);
// The letters of the circle, as the catalogue writes them, and their screen centres.
std::vector<std::pair<std::string, Vec2>> circleLetters(wn::Engine& engine);
// A word level is open and it is a replay of one won before (it pays nothing).
bool replayLevelOpen();
// The level's target words.
std::vector<std::string> targetWords(wn::Engine& engine);
// What may leave a screen with nothing to tap for a while ("" when nothing):
// a loading cover, an advertisement, the story's closing sequence.
std::string blocker(wn::Engine& engine);
// A network's or a house advertisement is on screen.
bool advertisementUp(wn::Engine& engine);
// The same, or a network's advertisement handed over and about to be drawn.
bool advertisementUpOrQueued(wn::Engine& engine);
// Every visible text, joined, for messages.
std::string onScreen(wn::Engine& engine);

// A room's furniture that shows, and the story's drag panel.
std::vector<Vec2> furnitureOnScreen(wn::Engine& engine);
struct DragPanel {
    bool shown = false;
    Vec2 picture, target; // screen pixels
};
DragPanel dragPanel(wn::Engine& engine);
bool inRoom(wn::Engine& engine);

// The whole store as text, key by key.
std::map<std::string, std::string> storedValues(wn::Engine& engine);
// Fills the step's events from the store before and after it.
void readEvents(const std::map<std::string, std::string>& before,
                const std::map<std::string, std::string>& after, StepFacts& facts);

} // namespace explore
