#pragma once
// Touch, mouse and keyboard state for one frame. Screen positions are pixels
// with the origin at the bottom left (y up), like the rest of the engine.
// Real SDL events and injected events (scripts, tests) take the same path:
// they are queued and applied at the start of the next frame.
#include "engine/math/Math.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace wn {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

class Input {
  public:
    // Applies queued events; clears the per-frame flags. Called by the app once per frame.
    void beginFrame();
    // Converts an SDL event to queued input (the window height flips y).
    void handleSdlEvent(const SDL_Event& ev, int windowW, int windowH);

    // Injection (scripts and tests). Positions in screen pixels, y up.
    void pointerDownAt(Vec2 pos);
    void pointerMoveTo(Vec2 pos);
    void pointerUpAt(Vec2 pos);
    void keyDown(SDL_Keycode key);
    void keyUp(SDL_Keycode key);
    void text(const std::string& utf8);

    // The primary pointer: the first touch, or the left mouse button.
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerHeld() const { return held_; }
    bool pointerReleasedThisFrame() const { return released_; }
    Vec2 pointerPosition() const { return position_; }
    Vec2 pointerDelta() const { return delta_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }

    bool keyPressedThisFrame(SDL_Keycode key) const { return keysDown_.count(key) > 0; }
    bool keyHeld(SDL_Keycode key) const { return keysHeld_.count(key) > 0; }
    bool keyReleasedThisFrame(SDL_Keycode key) const { return keysUp_.count(key) > 0; }
    const std::string& textThisFrame() const { return text_; }
    // The back key of a phone, Escape on a desktop.
    bool backPressedThisFrame() const {
        return keyPressedThisFrame(SDLK_ESCAPE) || keyPressedThisFrame(SDLK_AC_BACK);
    }

    // Whether the primary pointer is over a UI element that takes pointer input.
    // The UI system installs the test.
    bool isPointerOverUi() const { return overUi_ ? overUi_(position_) : false; }
    void setPointerOverUiTest(std::function<bool(Vec2)> test) { overUi_ = std::move(test); }

    // The window asked to close.
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

  private:
    enum class EvKind { Down, Move, Up, KeyDown, KeyUp, Text, TouchDown, TouchMove, TouchUp };
    struct Ev {
        EvKind kind;
        Vec2 pos;
        SDL_Keycode key = 0;
        int64_t finger = 0;
        std::string text = {};
    };
    std::vector<Ev> queue_;

    bool pressed_ = false, held_ = false, released_ = false;
    Vec2 position_, delta_, lastPosition_;
    int64_t primaryFinger_ = -1;
    bool mouseIsPrimary_ = false;
    std::vector<Touch> touches_;
    std::unordered_set<SDL_Keycode> keysDown_, keysHeld_, keysUp_;
    std::string text_;
    std::function<bool(Vec2)> overUi_;
    bool quit_ = false;
};

} // namespace wn
