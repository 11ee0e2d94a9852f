#pragma once
// The browser build's query hook for its own browser test (game/WebQuery.web.cpp):
// the page asks, between frames, what a player would see and where, and drives
// the game with real pointer events at those places.
namespace wn {
class Engine;
}

// Lets the page's `Module._wordnest_query()` answer about this engine.
void attachWebQuery(wn::Engine& engine);
