/*
 * Drives the engine from a plain-text script, one command per line, by feeding it synthetic input
 * and stepping frames of a fixed length, and turns the outcome into an exit code. runText splits
 * the text into lines, refuses the whole script if a command word is unknown, then runs the lines
 * in order, trying registered commands before the built-in ones. Commands act on the running game
 * through the engine's input, UI, scenes and preferences. One deadline is shared by the run: the
 * stepping loops stop at it, and runText checks it around each command.
 */
#include "engine/app/ScriptRunner.h"

#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/app/ScriptUiQuery.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_timer.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace wn {

namespace {
#if defined(__EMSCRIPTEN__)
// The browser build has no threads to watch from; scripts are a desktop and
// test feature, and there only the deadline checked between frames (see
// watchdogFired) stops a script that overstays.
class Watchdog {
  public:
    Watchdog(std::chrono::steady_clock::time_point, std::string, double) {}
};
#else
class Watchdog {
  public:
    Watchdog(std::chrono::steady_clock::time_point hardDeadline, std::string name, double timeout)
        : thread_([this, hardDeadline, name, timeout] {
              std::unique_lock lock(mutex_);
              if (!cv_.wait_until(lock, hardDeadline, [this] { return done_; })) {
                  std::fprintf(stderr, "%s: the watchdog fired after %g s (a frame never returned)\n",
                               name.c_str(), timeout);
                  std::_Exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};
#endif
} // namespace

// The engine and both streams are held by reference, so they must outlive the runner.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {}

// A second registration under the same name replaces the first. Since lookups try this table
// before the built-in commands, registering a name such as "tap" overrides the built-in one.
void ScriptRunner::registerCommand(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}

// This only compares clocks, so it takes effect where a loop or runText asks; a frame already in
// progress is not interrupted.
bool ScriptRunner::watchdogFired() const {
    return std::chrono::steady_clock::now() > deadline_;
}

// Past the deadline this returns early without reporting it. runText tests the deadline again
// after the command, so a run cut short is not taken for a success.
void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !watchdogFired(); ++i)
        engine_.step(kFrame);
}

// At half speed this steps about twice as many frames as at full speed. A wait of 0 steps none at
// all, because the elapsed time is tested before the first step.
void ScriptRunner::waitGameSeconds(double s) {
    // Game seconds follow the time scale, so count game time rather than frames.
    const double start = engine_.context().time.time;
    // Counts each frame stepped, but ends the wait only while the time scale is zero or below: the
    // limit is four times the frames the wait would take at normal speed, plus four. A slow but
    // positive scale is left to run on until the time or the deadline is reached.
    int guard = 0;
    while (!watchdogFired()) {
        // The small tolerance absorbs rounding in the summed frame times; without it a total a
        // hair below the target would cost one more frame.
        if (engine_.context().time.time - start >= s - 1e-9) break;
        engine_.step(kFrame);
        // A time scale of 0 would never get there; stop after the same number of real frames.
        if (++guard > int(std::ceil(s / kFrame)) * 4 + 4 && engine_.context().time.timeScale <= 0) break;
    }
}

namespace {
// The reference screen is fitted into the window and centred (the canvas rule).
struct ReferenceFit {
    // h is declared first and set in the initializer list; the others are computed from it in the
    // body. The smaller of the two ratios wins, so the whole 1080 by 1920 area fits and the spare
    // room is split evenly on both sides. A 1080 by 2400 screen gives scale 1, offX 0 and offY
    // 240.
    float h, scale, offX, offY;
    explicit ReferenceFit(const EngineContext& c) : h(float(c.screenHeight)) {
        const float w = float(c.screenWidth);
        scale = std::min(w / 1080.0f, h / 1920.0f);
        offX = (w - 1080.0f * scale) * 0.5f;
        offY = (h - 1920.0f * scale) * 0.5f;
    }
};
} // namespace

// Script coordinates count y downwards from the top, screen coordinates count it upwards from the
// bottom, hence the subtraction from the height. On a 1080 by 2400 screen, reference (0, 0)
// becomes (0, 2400 - 240) = (0, 2160).
Vec2 ScriptRunner::referenceToScreen(Vec2 ref) const {
    ReferenceFit f(engine_.context());
    return {f.offX + ref.x * f.scale, f.h - (f.offY + ref.y * f.scale)};
}

// The exact inverse of referenceToScreen: on the same 1080 by 2400 screen, (0, 2160) gives y =
// (2400 - 2160 - 240) / 1 = 0. Both must keep using ReferenceFit so that they agree.
Vec2 ScriptRunner::screenToReference(Vec2 p) const {
    ReferenceFit f(engine_.context());
    return {(p.x - f.offX) / f.scale, (f.h - p.y - f.offY) / f.scale};
}

// Press and release fall in separate frames, so the game gets a frame with the pointer down before
// it sees the release. The move comes first so that the pointer is already at the spot when it
// goes down.
void ScriptRunner::tapScreen(Vec2 p) {
    engine_.input().pointerMoveTo(p);
    engine_.input().pointerDownAt(p);
    engine_.step(kFrame);
    engine_.input().pointerUpAt(p);
    engine_.step(kFrame);
}

// Cuts each leg into perSegment equal moves, so the game sees a gliding pointer instead of a jump.
// Two points with perSegment 4 give five positions, at 0, 1/4, 1/2, 3/4 and 1 of the way. The
// inner loop starts at 1 because the leg's start is already in the list, as the first point or as
// the end of the leg before.
void ScriptRunner::dragScreen(const std::vector<Vec2>& pts, int perSegment) {
    if (pts.empty()) return;
    std::vector<Vec2> steps{pts[0]};
    for (size_t i = 1; i < pts.size(); ++i)
        for (int k = 1; k <= perSegment; ++k)
            steps.push_back(Vec2::lerp(pts[i - 1], pts[i], float(k) / float(perSegment)));
    traceScreen(steps);
}

// Steps one frame for each point, the first one with the press, and one more for the release. With
// lift false the pointer is still down on return, so a caller can look at the game in the middle
// of a drag and must release it itself. An empty list does nothing.
void ScriptRunner::traceScreen(const std::vector<Vec2>& pts, bool lift) {
    if (pts.empty()) return;
    Input& in = engine_.input();
    in.pointerMoveTo(pts[0]);
    in.pointerDownAt(pts[0]);
    engine_.step(kFrame);
    for (size_t i = 1; i < pts.size(); ++i) {
        in.pointerMoveTo(pts[i]);
        engine_.step(kFrame);
    }
    if (!lift) return;
    in.pointerUpAt(pts.back());
    engine_.step(kFrame);
}

SDL_Keycode ScriptRunner::keyNamed(const std::string& name) {
    std::string lower;
    for (char c : name)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    // Our own words for the keys scripts use most; SDL knows the rest by its
    // names ("Left", "Keypad Enter", "F5"), in any case.
    static const std::pair<const char*, SDL_Keycode> ours[] = {
        {"escape", SDLK_ESCAPE}, {"back", SDLK_AC_BACK}, {"return", SDLK_RETURN},
        {"enter", SDLK_RETURN},  {"space", SDLK_SPACE},  {"backspace", SDLK_BACKSPACE},
        {"tab", SDLK_TAB},       {"f11", SDLK_F11},
    };
    for (const auto& [word, key] : ours)
        if (lower == word) return key;
    // SDL's key codes for letters and digits are their lower-case ASCII values, so "A" and "a"
    // both give the code 97.
    if (lower.size() == 1 && (std::isalnum(static_cast<unsigned char>(lower[0])) != 0))
        return SDL_Keycode(lower[0]);
    // SDL gets the name as written, not the lowered copy. A name it doesn't know gives
    // SDLK_UNKNOWN, as an empty one does here, and callers test for that.
    return lower.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(name.c_str());
}

// Sends the press, the typed character if there is one, and the release through
// Engine::handleEvent, so window keys such as F11 work as they do for a player. The press and its
// character arrive before the same frame, the release before the next.
void ScriptRunner::pressKey(SDL_Keycode key) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.timestamp = SDL_GetTicks();
    ev.key.state = SDL_PRESSED;
    ev.key.repeat = 0;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    engine_.handleEvent(ev);
    // With text input on, as the window has it, a key that types a character
    // sends that character right after its press.
    if (key >= SDLK_SPACE && key < SDLK_DELETE) {
        // Zero-initialised, so the single character written below is already followed by its
        // terminator. Only codes from space up to, but not including, delete get here; arrows and
        // function keys have far larger codes and type nothing. A letter is sent in lower case.
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.timestamp = ev.key.timestamp;
        text.text.text[0] = char(key);
        engine_.handleEvent(text);
    }
    engine_.step(kFrame);
    // The same event is reused, so the release carries the same key and scancode as the press.
    ev.type = SDL_KEYUP;
    ev.key.timestamp = SDL_GetTicks();
    ev.key.state = SDL_RELEASED;
    engine_.handleEvent(ev);
    engine_.step(kFrame);
}

// The first match wins: the active scene by path, then the persistent scene by path, then the
// scene manager's own search. An object in the active scene therefore hides a persistent one with
// the same path. Returns null when all three find nothing.
SceneObject* ScriptRunner::findObject(const std::string& path) const {
    SceneManager& sm = engine_.scenes();
    if (Scene* s = sm.activeScene())
        if (SceneObject* o = s->findPath(path)) return o;
    if (SceneObject* o = sm.persistentScene().findPath(path)) return o;
    return sm.find(path);
}

bool ScriptRunner::objectScreenCenter(SceneObject& obj, Vec2& out) const {
    return engine_.ui().objectScreenCenter(obj, out);
}

// Accepts the text only if all of it is a finite number: "1.5x", "", "nan" and a value too large
// for a float are refused. v is written even when the result is false, so callers must check the
// result first.
static bool parseFloat(const std::string& s, float& v) {
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && std::isfinite(v);
}

// Stricter than parseFloat: "+5", " 5", "3.0" and values outside the range of int are refused.
static bool parseInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Commands whose last argument may contain spaces use this instead of the split words. For
// "set-pref name string a  b" and 3 it returns "a  b" with both spaces. Blanks at the end of the
// line stay in the result; too few words give an empty string.
static std::string restOf(const std::string& text, size_t fromArg) {
    // The text after the first `fromArg` words, as written (keeps inner spaces).
    size_t pos = 0;
    for (size_t i = 0; i < fromArg; ++i) {
        pos = text.find_first_not_of(" \t", pos);
        pos = text.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = text.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string() : text.substr(pos);
}

// Gives the text that expect-pref compares, so a script can check that a key is missing by
// expecting <absent>.
static std::string describePref(const PreferenceStore& p, const std::string& key) {
    auto kind = p.kindOf(key);
    if (!kind) return "<absent>";
    switch (*kind) {
    case PrefKind::Int:
        return std::to_string(p.getInt(key));
    case PrefKind::Float: {
        std::ostringstream ss;
        // The stream keeps six significant digits, so 16777216 prints as 1.67772e+07. expect-pref
        // therefore also compares floats as numbers.
        ss << p.getFloat(key);
        return ss.str();
    }
    case PrefKind::String:
        return p.getString(key);
    }
    return "?";
}

// Runs one built-in command. Failed means the game was not in the state the script needed,
// ScriptError mostly that the line itself can't be carried out; runText turns them into exit codes
// 1 and 2. known comes back false when no branch matched, and the status then says nothing.
// line.args must not be empty.
ScriptRunner::Status ScriptRunner::runBuiltIn(const Line& line, std::string& msg, bool& known) {
    known = true;
    const auto& a = line.args;
    const std::string& cmd = a[0];
    // The command word itself is args[0], hence the - 1. It checks for too few arguments only;
    // extra ones are let through.
    auto need = [&](size_t n) {
        if (a.size() - 1 < n) {
            msg = cmd + " needs " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
            return false;
        }
        return true;
    };
    if (cmd == "scene") {
        if (!need(1)) return Status::ScriptError;
        std::string name = restOf(line.text, 1), why;
        if (!engine_.scenes().loadScene(name, &why)) {
            log::error("Can't load scene: " + why);
            msg = "no scene named " + name;
            return Status::ScriptError;
        }
        // The engine's frame order puts a scene switch near the end of a frame, so after one frame
        // alone the new scene might not have had an update of its own.
        frames(2);
        return Status::Ok;
    }
    if (cmd == "wait") {
        float s;
        if (!need(1) || !parseFloat(a[1], s) || s < 0) {
            // An empty msg means the argument was there but unusable; otherwise need() has already
            // written the more exact message. The commands below follow the same pattern.
            if (msg.empty()) msg = "wait needs a number of seconds";
            return Status::ScriptError;
        }
        waitGameSeconds(s);
        return Status::Ok;
    }
    if (cmd == "wait-real") {
        float s;
        if (!need(1) || !parseFloat(a[1], s) || s < 0) {
            if (msg.empty()) msg = "wait-real needs a number of seconds";
            return Status::ScriptError;
        }
        // Steps without sleeping until the real time is up, so far more game time than s may pass.
        // It suits waiting for things that run on the real clock, such as network answers.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
        while (std::chrono::steady_clock::now() < until && !watchdogFired())
            engine_.step(kFrame);
        return Status::Ok;
    }
    if (cmd == "frames") {
        int n;
        if (!need(1) || !parseInt(a[1], n) || n < 0) {
            if (msg.empty()) msg = "frames needs a whole number";
            return Status::ScriptError;
        }
        frames(n);
        return Status::Ok;
    }
    if (cmd == "tap") {
        float x, y;
        if (!need(2) || !parseFloat(a[1], x) || !parseFloat(a[2], y)) {
            if (msg.empty()) msg = "tap needs X Y";
            return Status::ScriptError;
        }
        tapScreen(referenceToScreen({x, y}));
        return Status::Ok;
    }
    if (cmd == "drag") {
        // At least two points, and an even count of numbers: "drag 100 200 100 800" has five
        // words, and 4 % 2 is 0.
        if (a.size() < 5 || (a.size() - 1) % 2 != 0) {
            msg = "drag needs X1 Y1 X2 Y2 [X Y ...]";
            return Status::ScriptError;
        }
        std::vector<Vec2> pts;
        for (size_t i = 1; i + 1 < a.size(); i += 2) {
            float x, y;
            if (!parseFloat(a[i], x) || !parseFloat(a[i + 1], y)) {
                msg = "drag coordinates must be numbers";
                return Status::ScriptError;
            }
            // The points are collected before the pointer moves, so a bad number late in the line
            // leaves the game untouched.
            pts.push_back(referenceToScreen({x, y}));
        }
        dragScreen(pts);
        return Status::Ok;
    }
    if (cmd == "tap-object") {
        if (!need(1)) return Status::ScriptError;
        std::string path = restOf(line.text, 1);
        SceneObject* o = findObject(path);
        Vec2 p;
        if (!o || !o->activeInHierarchy()) {
            msg = "no active object " + path;
            return Status::Failed;
        }
        if (!objectScreenCenter(*o, p)) {
            msg = path + " has no place on the screen";
            return Status::Failed;
        }
        // Unlike tap-text, this doesn't check whether something lies on top; the tap goes to the
        // object's centre and whatever is there receives it.
        tapScreen(p);
        return Status::Ok;
    }
    if (cmd == "tap-text" || cmd == "expect-text") {
        if (!need(1)) return Status::ScriptError;
        const std::string text = restOf(line.text, 1);
        ScriptUiQuery query(engine_.scenes(), engine_.ui(),
                            {float(engine_.context().screenWidth), float(engine_.context().screenHeight)});
        // Lists the visible texts in quotes, separated by commas, for the failure messages, so a
        // failed run shows what was there instead.
        auto onScreen = [&] {
            std::string all;
            for (const std::string& t : query.visibleTexts())
                all += (all.empty() ? "\"" : ", \"") + t + "\"";
            return all.empty() ? std::string("nothing") : all;
        };
        if (cmd == "expect-text") {
            if (query.textsShowing(text).empty()) {
                msg = "no visible text shows \"" + text + "\" (on screen: " + onScreen() + ")";
                return Status::Failed;
            }
            return Status::Ok;
        }
        std::vector<Selectable*> buttons = query.buttonsLabelled(text);
        // Exactly one match is required, since tapping one of several would depend on their order.
        // expect-text above is content with one or more.
        if (buttons.size() != 1) {
            msg = buttons.empty() ? "no active, interactable, visible button labelled \"" + text +
                                        "\" (on screen: " + onScreen() + ")"
                                  : std::to_string(buttons.size()) + " buttons are labelled \"" + text + "\"";
            return Status::Failed;
        }
        SceneObject& target = buttons[0]->object();
        Vec2 p;
        if (!objectScreenCenter(target, p)) {
            msg = "the button labelled \"" + text + "\" has no place on the screen";
            return Status::Failed;
        }
        // The tap goes through the real pointer path, so whatever lies on top
        // of the button takes it, as it would take a player's finger.
        if (!query.tappable(target)) {
            SceneObject* hit = engine_.ui().objectAt(engine_.scenes(), p);
            msg = "the button labelled \"" + text + "\" is covered by " +
                  (hit ? hit->name() : std::string("nothing"));
            return Status::Failed;
        }
        tapScreen(p);
        return Status::Ok;
    }
    if (cmd == "key") {
        if (!need(1)) return Status::ScriptError;
        const std::string name = restOf(line.text, 1);
        SDL_Keycode key = keyNamed(name);
        if (key == SDLK_UNKNOWN) {
            msg = "no key is named \"" + name + "\"";
            return Status::ScriptError;
        }
        pressKey(key);
        return Status::Ok;
    }
    if (cmd == "set-pref") {
        if (!need(3)) return Status::ScriptError;
        std::string value = restOf(line.text, 3);
        PreferenceStore& p = engine_.prefs();
        if (a[2] == "int") {
            int v;
            if (!parseInt(value, v)) {
                msg = "not an integer: " + value;
                return Status::ScriptError;
            }
            p.setInt(a[1], v);
        } else if (a[2] == "float") {
            float v;
            if (!parseFloat(value, v)) {
                msg = "not a number: " + value;
                return Status::ScriptError;
            }
            p.setFloat(a[1], v);
        } else if (a[2] == "string") {
            p.setString(a[1], value);
        } else {
            msg = "set-pref kind must be int, float or string";
            return Status::ScriptError;
        }
        return Status::Ok;
    }
    if (cmd == "expect-pref") {
        if (!need(2)) return Status::ScriptError;
        std::string want = restOf(line.text, 2);
        std::string got = describePref(engine_.prefs(), a[1]);
        // Text is compared first, which settles integers, strings and <absent>.
        bool same = got == want;
        auto kind = engine_.prefs().kindOf(a[1]);
        float wf;
        // Floats get a second chance with a tolerance that grows with the wanted value: 0.00001 up
        // to 1, and 0.01 for 1000. Without it a stored 16777216 would fail against the same number
        // in the script, because its text form is shortened.
        if (!same && kind && *kind == PrefKind::Float && parseFloat(want, wf))
            same = std::fabs(engine_.prefs().getFloat(a[1]) - wf) <= 1e-5f * std::max(1.0f, std::fabs(wf));
        if (!same) {
            msg = a[1] + " is " + got;
            return Status::Failed;
        }
        return Status::Ok;
    }
    if (cmd == "expect-active" || cmd == "expect-inactive") {
        if (!need(1)) return Status::ScriptError;
        std::string path = restOf(line.text, 1);
        SceneObject* o = findObject(path);
        // A missing object counts as not active, so expect-inactive also passes for a path that
        // doesn't exist.
        bool active = o && o->activeInHierarchy();
        bool want = cmd == "expect-active";
        if (active != want) {
            msg = path + (o ? (active ? " is active" : " is inactive") : " does not exist");
            return Status::Failed;
        }
        return Status::Ok;
    }
    if (cmd == "expect-tappable") {
        if (!need(1)) return Status::ScriptError;
        std::string path = restOf(line.text, 1);
        SceneObject* o = findObject(path);
        ScriptUiQuery query(engine_.scenes(), engine_.ui(),
                            {float(engine_.context().screenWidth), float(engine_.context().screenHeight)});
        if (!o || !query.tappable(*o)) {
            Vec2 c;
            SceneObject* over =
                o && objectScreenCenter(*o, c) ? engine_.ui().objectAt(engine_.scenes(), c) : nullptr;
            // The tests run from the most basic reason to the least, so the message names the
            // first thing that stands in the way.
            msg = !o                        ? path + " does not exist"
                  : !o->activeInHierarchy() ? path + " is inactive"
                  : !query.visible(*o)      ? path + " is not visible"
                  : over                    ? path + " is covered by " + over->path()
                                            : path + " takes no taps";
            return Status::Failed;
        }
        return Status::Ok;
    }
    if (cmd == "expect-state") {
        if (!need(2)) return Status::ScriptError;
        // The state is the last word and the path is all that lies between it and the command, so
        // a path may hold spaces but a state name may not. Searching from the end matters when the
        // path contains the state's name too: "expect-state Idle/Door Idle" gives the path
        // "Idle/Door".
        std::string state = a.back();
        std::string path = line.text.substr(0, line.text.rfind(state));
        path = restOf(path, 1);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t'))
            path.pop_back();
        SceneObject* o = findObject(path);
        Animator* an = o ? o->getComponent<Animator>() : nullptr;
        if (!an) {
            msg = o ? path + " has no animator" : path + " does not exist";
            return Status::Failed;
        }
        if (an->currentStateName() != state) {
            msg = path + " is in state " + an->currentStateName();
            return Status::Failed;
        }
        return Status::Ok;
    }
    if (cmd == "expect-scene") {
        if (!need(1)) return Status::ScriptError;
        std::string want = restOf(line.text, 1);
        Scene* s = engine_.scenes().activeScene();
        std::string got = s ? s->name() : "<none>";
        if (got != want) {
            msg = "the scene is " + got;
            return Status::Failed;
        }
        return Status::Ok;
    }
    if (cmd == "shot") {
        if (!need(1)) return Status::ScriptError;
        std::string file = restOf(line.text, 1);
        // A picture that can't be written is a script error, exit code 2, not a failed
        // expectation.
        if (!engine_.screenshot(file)) {
            msg = "could not write " + file;
            return Status::ScriptError;
        }
        out_ << "screenshot " << file << "\n";
        return Status::Ok;
    }
    if (cmd == "log") {
        out_ << restOf(line.text, 1) << "\n";
        return Status::Ok;
    }
    if (cmd == "quit") return Status::Quit;
    if (cmd == "restart") return Status::Restart;
    known = false;
    return Status::Ok;
}

// The path also serves as the script's name in messages. A file that can't be opened gives 2, the
// same code as a script error.
int ScriptRunner::runFile(const std::string& path, double timeout, int afterLine) {
    std::ifstream in(path);
    if (!in) {
        err_ << "script error: can't open " << path << "\n";
        return 2;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path, timeout, afterLine);
}

// The cast is needed because the steady clock counts whole ticks, and a time point in fractional
// seconds doesn't convert to its type by itself.
void ScriptRunner::armDeadline(double seconds) {
    deadline_ =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
}

// Keeps both forms of the line: the split words for simple arguments and the untouched text for
// restOf.
static ScriptRunner::Line parseLine(int number, const std::string& t) {
    ScriptRunner::Line line{number, t, {}};
    std::istringstream words(t);
    for (std::string w; words >> w;)
        line.args.push_back(w);
    return line;
}

ScriptRunner::Status ScriptRunner::runLine(const std::string& text, std::string& message) {
    Line l = parseLine(0, text);
    if (l.args.empty()) return Status::Ok;
    auto custom = commands_.find(l.args[0]);
    if (custom != commands_.end()) return custom->second(*this, l, message);
    bool known = false;
    Status st = runBuiltIn(l, message, known);
    if (!known) {
        message = "unknown command '" + l.args[0] + "'";
        return Status::ScriptError;
    }
    return st;
}

// Returns 0 at the end or on quit, 1 for a failed expectation, 2 for a script error, 3 for the
// deadline, and kRestartExit for restart. Each call gets the full timeout anew.
int ScriptRunner::runText(const std::string& text, const std::string& name, double timeout, int afterLine) {
    armDeadline(timeout);
    restartAfterLine_ = 0;
    // Parse everything first so an unknown command fails before anything runs.
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the numbers in messages match the file as an
        // editor shows it.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string t = raw;
        size_t first = t.find_first_not_of(" \t");
        // A # starts a comment only as the first character after the indent; further along it
        // belongs to the arguments.
        if (first == std::string::npos || t[first] == '#') continue;
        t = t.substr(first);
        lines.push_back(parseLine(number, t));
    }
    // Must name the same commands as runBuiltIn. One missing here is refused before the script
    // starts; one listed here without a branch there would pass as Ok, because the loop below
    // doesn't look at known.
    static const char* builtIns[] = {"scene",
                                     "wait",
                                     "wait-real",
                                     "frames",
                                     "tap",
                                     "drag",
                                     "tap-object",
                                     "tap-text",
                                     "expect-text",
                                     "key",
                                     "set-pref",
                                     "expect-pref",
                                     "expect-active",
                                     "expect-inactive",
                                     "expect-tappable",
                                     "expect-state",
                                     "expect-scene",
                                     "shot",
                                     "log",
                                     "quit",
                                     "restart"};
    for (const Line& l : lines) {
        bool ok = commands_.count(l.args[0]) > 0;
        for (const char* b : builtIns)
            ok = ok || l.args[0] == b;
        if (!ok) {
            err_ << name << ":" << l.number << ": script error: unknown command '" << l.args[0] << "'\n";
            return 2;
        }
    }
    for (const Line& l : lines) {
        if (l.number <= afterLine) continue;
        if (watchdogFired()) {
            err_ << name << ":" << l.number << ": the watchdog fired after " << timeout << " s\n";
            return 3;
        }
        std::string msg;
        bool known = false;
        Status st = Status::Ok;
        auto custom = commands_.find(l.args[0]);
        if (custom != commands_.end())
            st = custom->second(*this, l, msg);
        else
            st = runBuiltIn(l, msg, known);
        // Checked before the status, because a wait cut short by the deadline still returns Ok. A
        // late quit or failed expectation is reported as a timeout too.
        if (watchdogFired()) {
            err_ << name << ":" << l.number << ": the watchdog fired after " << timeout << " s\n";
            return 3;
        }
        switch (st) {
        case Status::Ok:
            break;
        case Status::Quit:
            return 0;
        case Status::Restart:
            // Kept so that the caller can start again and pass this number as afterLine. It is
            // reset to 0 at the start of each runText.
            restartAfterLine_ = l.number;
            return kRestartExit;
        case Status::Failed:
            err_ << name << ":" << l.number << ": expectation failed: " << l.text << "\n  found: " << msg
                 << "\n";
            return 1;
        case Status::ScriptError:
            err_ << name << ":" << l.number << ": script error: " << l.text << "\n  " << msg << "\n";
            return 2;
        }
    }
    return 0;
}

} // namespace wn
