#pragma once
// The few values the game keeps for the whole process, outside any scene
// (selected level, jar counters, the country gate's flag...). reset() puts them
// back to what a new process starts with: the game's restart uses it, and the
// test binaries run it before every test so no test sees another's leftovers.
namespace ProcessState {

void reset();

} // namespace ProcessState
