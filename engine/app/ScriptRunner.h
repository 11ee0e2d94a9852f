#pragma once
// Runs an end-to-end script against a live engine: one command a line, '#'
// starts a comment. Frames are fixed 1/60 s steps run as fast as the machine
// allows. Coordinates are reference coordinates: the 1080 x 1920 portrait
// reference screen, origin at the top left, y down (as in a screenshot).
//
// Exit status: 0 every expectation held; 1 the first failed expectation (the
// line and what was found are printed); 2 a script error (unknown command, bad
// argument, missing file); 3 the watchdog fired.
//
// The runner's own commands (PATH is an object path such as
// "Canvas/PopUps/PausePopup", searched in the active scene, then the
// persistent one):
//   scene NAME             loads scene NAME and runs two frames
//   wait S                 runs frames until S game seconds have passed
//   wait-real S            runs frames until S real seconds have passed
//   frames N               runs N frames
//   tap X Y                presses and lifts the pointer at a reference point
//   drag X1 Y1 X2 Y2 ...   presses at the first point, moves in straight lines
//                          through the others, lifts at the last
//   tap-object PATH        taps the centre of an active object
//   tap-text LABEL         taps the one visible, interactable button showing
//                          LABEL (any case); fails when something covers it
//   expect-text TEXT       expects some visible text to show TEXT
//   key NAME               presses and lifts a key through the window's keyboard
//                          path: escape, back (both the game's back key), return
//                          or enter, space, backspace, tab, a-z, 0-9, f11, or any
//                          name SDL knows ("Left", "Keypad Enter"); a key that
//                          types a character types it, as with text input on
//   set-pref KEY int|float|string VALUE   stores a preference
//   expect-pref KEY VALUE  expects a stored value ("<absent>" when missing)
//   expect-active PATH     expects the object active in the hierarchy
//   expect-inactive PATH   expects it inactive or missing
//   expect-tappable PATH   expects it seen and the first thing a finger at its
//                          centre touches (what a player needs of a button)
//   expect-state PATH STATE   expects the object's animator in STATE
//   expect-scene NAME      expects NAME to be the active scene
//   shot FILE              draws the frame again and writes it as PNG
//   log TEXT               prints TEXT
//   quit                   ends the script with status 0
//   restart                closes the game as a player's quit does (the store
//                          committed) and starts it again on the same data folder;
//                          the script goes on after this line (wordnest --script
//                          and the explorer do the restarting, see runText)
//
// The game adds its own (registerGameScriptCommands in game/scenes/GameScenes.cpp,
// from game/scenes/*ScriptCommands.cpp):
//   spell WORD             drags across the circle's letters that spell WORD,
//                          letter centre to letter centre, never over another letter
//   solve                  spells every target word of the level not found yet
//   hold WORD              as spell, but keeps the finger down at the last letter
//   release                lifts the finger where it is
//   story-step             does the next thing the renovation location offers
//                          (next line, the key introduction's way back, the
//                          offered task and its drag, a variant)
//   story-drop             as story-step on a task, back as soon as the picture drops
//   story-variant N        picks variant N (1 to 3) for later story-steps
//   story-finish           story-steps until the location's story has ended
//   furniture-tap NAME     taps the middle of a shown piece of furniture in the room
//   expect-figure ID X Z [camera]   expects the character's figure standing at
//                          floor point (X, Z), and with "camera" facing the camera
//   furniture-drag NAME DX DY [DX DY ...]   presses there and drags through points
//                          that far away (reference pixels), lifting at the last
//   ads-ready WHAT [NAME]  runs frames until the ad layer has WHAT ready
//                          (switches, interstitial, rewarded, placement NAME,
//                          house, banner); fails after 15 real seconds
//   close-offers           taps the way out of whatever covers a won level (the
//                          rate prompt's Later, an ad's Close or Skip once offered)
//                          until none is left
//   date YYYY-MM-DD        plays as if today were that local date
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
    int runFile(const std::string& path, double timeoutSeconds, int afterLine = 0);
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
    // The other way: screen pixels (y up) to reference coordinates.
    Vec2 screenToReference(Vec2 screen) const;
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
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    int restartAfterLine_ = 0;
};

} // namespace wn
