/*
 * Brings the engine up in a fixed order, each step relying on the one before it: engine, clock,
 * font check, the caller's hook, scene registration, first scene. A step that fails leaves the
 * reason in why and the engine pointer null, so running() is then false. Restarting is a shutdown
 * followed by the same start.
 */
#include "game/scenes/GameLaunch.h"

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ProcessState.h"
#include "game/shell/GameFonts.h"

#include <iostream>

GameLaunch::GameLaunch(wn::EngineConfig config, std::optional<wn::LocalDateTime> date, std::string firstScene)
    : config_(std::move(config)), date_(date), firstScene_(std::move(firstScene)) {}

GameLaunch::~GameLaunch() {
    shutdown();
}

int GameLaunch::start(std::string& why) {
    engine_ = std::make_unique<wn::Engine>(config_);
    if (!engine_->init(&why)) {
        engine_.reset();
        return 1;
    }
    // Set before the hook and the first scene, so both already see the chosen date.
    if (date_) engine_->platform().setClock(wn::Platform::clockOnDate(*date_));
    // Without its fonts every text would be drawn blank: a broken install, said plainly.
    if (std::vector<std::string> gone = GameFonts::missing(engine_->resources().root()); !gone.empty()) {
        std::string list;
        for (const std::string& f : gone)
            list += (list.empty() ? "" : ", ") + f;
        wn::log::error("Font files missing: " + list);
        why = "the installation is broken, these font files are missing: " + list;
        shutdown();
        return 3;
    }
    if (onOpened) onOpened(*engine_);
    registerGameScenes(*engine_);
    std::string sceneWhy;
    if (!engine_->scenes().loadSceneNow(firstScene_, &sceneWhy)) {
        wn::log::error("Can't load scene: " + sceneWhy);
        why = "can't open scene " + firstScene_ + ": " + sceneWhy;
        shutdown();
        return 2;
    }
    return 0;
}

int GameLaunch::restart(std::string& why) {
    // The date has to be read here, because shutdown destroys the engine that holds the clock.
    if (engine_) {
        wn::LocalDateTime now = engine_->platform().now(), real = wn::Platform::systemNow();
        if (now.year != real.year || now.month != real.month || now.day != real.day) date_ = now;
    }
    shutdown();
    // Reset between the two engines: the old one closes with its values intact, the new one begins
    // with first values.
    ProcessState::reset();
    return start(why);
}

void GameLaunch::shutdown() {
    if (!engine_) return;
    engine_->shutdown();
    engine_.reset();
}
