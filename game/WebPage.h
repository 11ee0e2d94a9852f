#pragma once
// What the browser build tells its page (web/shell.html) as the game moves on:
// which screen is active and whether it is one the player plays on (a word
// level or a room: the page keeps the screen awake there), and, once, that the
// first level has been won (the page then asks the browser to keep the site's
// storage, the player's progress, for good). Only the browser build has it.
namespace wn {
class Engine;
}

// Starts telling the page about every scene this engine makes active.
void attachWebPage(wn::Engine& engine);
