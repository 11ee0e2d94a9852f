#pragma once
// Registers every scene of the game with the engine and the game's own script
// commands with the runner.
#include <string>

namespace wn {
class Engine;
class ScriptRunner;
} // namespace wn

void registerGameScenes(wn::Engine& engine);
void registerGameScriptCommands(wn::ScriptRunner& runner);
// The scene the game opens on.
std::string firstSceneName();
