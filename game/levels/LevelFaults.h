#pragma once
// What makes a catalogue level impossible to lay out or to win, judged from
// its lists as the level screen receives them. The catalogue is shipped
// content and the screen lays out whatever it gets; without this a broken
// level is an empty or unwinnable board with nothing said anywhere.
#include "game/levels/LevelLists.h"

#include <string>

namespace LevelFaults {

// The circle places its letters evenly on a ring; past this many, the
// neighbours' touch areas overlap and one drag picks up two letters.
constexpr std::size_t circleCapacity = 10;
// The grid has twelve rows, shared by the targets and (on bonus levels) the
// solved words; a row of the one-column grid spans 8 tiles, of the
// two-column grid 7.
constexpr std::size_t gridRows = 12;
constexpr std::size_t oneColumnLongest = 8;
constexpr std::size_t twoColumnLongest = 7;

// Every fault of the level, joined by "; ", or empty for a playable level.
// `bonus` is the level's bonus flag (its extra letters count as offered).
std::string describe(const LevelLists& lists, bool bonus);
// Whether the screen can lay the level out at all: the circle, the grid's
// rows and its row length hold it. A level that does not is never built.
bool fitsTheScreen(const LevelLists& lists, bool bonus);

} // namespace LevelFaults
