#pragma once
// Opens the game the way a start of the program does: the engine on its data
// folder, the calendar date given on the command line, the fonts check, the
// scenes and the first screen. restart() closes it the way a player's quit
// does (the store committed) and opens it again on the same folder, which
// scripts (`restart`) and the explorer use to try what a new start keeps.
#include "engine/app/Engine.h"
#include "engine/platform/LocalDateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameLaunch {
  public:
    GameLaunch(wn::EngineConfig config, std::optional<wn::LocalDateTime> date, std::string firstScene);
    ~GameLaunch();
    GameLaunch(const GameLaunch&) = delete;
    GameLaunch& operator=(const GameLaunch&) = delete;

    // Opens everything; on failure returns the program's exit status (1 the
    // engine, 2 the first scene, 3 a broken install) with one sentence in `why`.
    int start(std::string& why);
    // Closes (committing the store) and starts again, as a new process would:
    // the values the game keeps for the whole process go back to their first
    // ones. The calendar date a script or the explorer moved to is kept, as the
    // device's date would be.
    int restart(std::string& why);
    // Closes the engine, committing the store; safe to call twice.
    void shutdown();

    // Called after the engine opened, before any scene is built (the store as read from disk).
    std::function<void(wn::Engine&)> onOpened;

    bool running() const { return engine_ != nullptr; }
    wn::Engine& engine() { return *engine_; }
    const wn::EngineConfig& config() const { return config_; }

  private:
    wn::EngineConfig config_;
    std::optional<wn::LocalDateTime> date_;
    std::string firstScene_;
    std::unique_ptr<wn::Engine> engine_;
};
