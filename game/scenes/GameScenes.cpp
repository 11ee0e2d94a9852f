#include "game/scenes/GameScenes.h"

#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/CustomAdDataHandler.h"
#include "game/core/Economy.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/LocationScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SampleScene.h"
#include "game/scenes/SplashScreen.h"

void registerGameScenes(wn::Engine& engine) {
    // The economy's numbers, read once before any screen pays or charges.
    Economy::install(Economy::load((engine.resources().root() / "economy.json").string()));
    // The house ads keep their list and pictures beside the store.
    CustomAdDataHandler::persistantPath = engine.dataDir();
    // The home screen comes first: it is the scene a reset reloads (build index 0).
    engine.scenes().registerScene(MenuScene::kName, MenuScene::build);
    engine.scenes().registerScene(MainScene::kName, MainScene::build);
    engine.scenes().registerScene(SplashScreen::kName, SplashScreen::build);
    engine.scenes().registerScene(SampleScene::kName, SampleScene::build);
    engine.scenes().registerScene(LevelScene::kName, LevelScene::build);
    engine.scenes().registerScene(LoadingScene::kName, LoadingScene::build);
    LocationScene::registerAll(engine);
}

void registerLevelScriptCommands(wn::ScriptRunner& runner);
void registerAdScriptCommands(wn::ScriptRunner& runner);
void registerStoryScriptCommands(wn::ScriptRunner& runner);
void registerMenuScriptCommands(wn::ScriptRunner& runner);
void registerUiScriptCommands(wn::ScriptRunner& runner);

void registerGameScriptCommands(wn::ScriptRunner& runner) {
    registerLevelScriptCommands(runner);
    registerAdScriptCommands(runner);
    registerStoryScriptCommands(runner);
    registerMenuScriptCommands(runner);
    registerUiScriptCommands(runner);
}

std::string firstSceneName() {
    return MenuScene::kName;
}
