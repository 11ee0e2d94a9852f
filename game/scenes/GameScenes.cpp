#include "game/scenes/GameScenes.h"

#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SampleScene.h"

void registerGameScenes(wn::Engine& engine) {
    engine.scenes().registerScene(SampleScene::kName, SampleScene::build);
    engine.scenes().registerScene(LevelScene::kName, LevelScene::build);
}

void registerLevelScriptCommands(wn::ScriptRunner& runner);

void registerGameScriptCommands(wn::ScriptRunner& runner) {
    registerLevelScriptCommands(runner);
}

std::string firstSceneName() {
    return SampleScene::kName;
}
