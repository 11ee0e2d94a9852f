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
    // Restart: the script asked for the game to be closed and started again on
    // the same data folder (the caller owns the engine, so it does that).
    enum class Status { Ok, Failed, ScriptError, Quit, Restart };
    // runText's exit status when a `restart` line stopped it; carry on with
    // runText(..., restartAfterLine()) on the new engine.
    static constexpr int kRestartExit = 4;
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
    // Lines numbered up to `afterLine` are skipped (a run resumed after a restart).
    int runText(const std::string& text, const std::string& name, double timeoutSeconds, int afterLine = 0);
    int restartAfterLine() const { return restartAfterLine_; }

    // Runs one command line (no comment) at once, for a driver that makes up
    // its script as it goes; the deadline is the one armDeadline set.
    Status runLine(const std::string& text, std::string& message);
    void armDeadline(double seconds);

    // Helpers for commands.
    Engine& engine() { return engine_; }
    void frames(int n);
    void waitGameSeconds(double s);
    Vec2 referenceToScreen(Vec2 ref) const;
    void tapScreen(Vec2 screen);
    void dragScreen(const std::vector<Vec2>& points, int framesPerSegment = 6);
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
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    int restartAfterLine_ = 0;
};

} // namespace wn
