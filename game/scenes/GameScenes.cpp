#include "game/scenes/GameScenes.h"

#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/SampleScene.h"

void registerGameScenes(wn::Engine& engine) {
    engine.scenes().registerScene(SampleScene::kName, SampleScene::build);
}

void registerGameScriptCommands(wn::ScriptRunner&) {}

std::string firstSceneName() {
    return SampleScene::kName;
}
