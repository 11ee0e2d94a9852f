#pragma once
// Runs an end-to-end script against a live engine: one command a line, '#'
// starts a comment. Frames are fixed 1/60 s steps run as fast as the machine
// allows. Coordinates are reference coordinates: the 1080 x 1920 portrait
// reference screen, origin at the top left, y down (as in a screenshot).
//
// Exit status: 0 every expectation held; 1 the first failed expectation (the
// line and what was found are printed); 2 a script error (unknown command, bad
// argument, missing file); 3 the watchdog fired.
#include "engine/math/Math.h"

#include <SDL2/SDL_keycode.h>

#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace wn {

class Engine;
class SceneObject;

class ScriptRunner {
  public:
    enum class Status { Ok, Failed, ScriptError, Quit };
    struct Line {
        int number;
        std::string text;
        std::vector<std::string> args; // args[0] is the command
    };
    // A command returns Ok to go on; on Failed or ScriptError it fills `message`.
    using Command = std::function<Status(ScriptRunner&, const Line&, std::string& message)>;

    ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err);

    // Adds a command (the game adds its own, like "spell" and "solve").
    void registerCommand(std::string name, Command command);
    // Runs a script file; returns the exit status described above.
    int runFile(const std::string& path, double timeoutSeconds);
    int runText(const std::string& text, const std::string& name, double timeoutSeconds);

    // Helpers for commands.
    Engine& engine() { return engine_; }
    void frames(int n);
    void waitGameSeconds(double s);
    Vec2 referenceToScreen(Vec2 ref) const;
    void tapScreen(Vec2 screen);
    void dragScreen(const std::vector<Vec2>& points, int framesPerSegment = 6);
    // Presses at the first point, moves to each next one a frame at a time, and
    // lifts at the last unless `lift` is false (screen pixels, y up).
    void traceScreen(const std::vector<Vec2>& points, bool lift = true);
    // The key a script names (see `key` above); SDLK_UNKNOWN when there is none.
    static SDL_Keycode keyNamed(const std::string& name);
    // Presses and lifts a key through Engine::handleEvent, a frame after each.
    void pressKey(SDL_Keycode key);
    SceneObject* findObject(const std::string& path) const;
    // Screen position (pixels, y up) of an object's centre, if it has a rectangle or a position on screen.
    bool objectScreenCenter(SceneObject& obj, Vec2& out) const;
    bool watchdogFired() const;
    static constexpr double kFrame = 1.0 / 60.0;

  private:
    Status runBuiltIn(const Line& line, std::string& message, bool& known);
    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> commands_;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace wn
