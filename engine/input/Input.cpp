/*
 * Collects SDL events and injected input in one queue and turns them into per-frame state in
 * beginFrame(). The calls that add input only append, so the pointer, touch, key and text state
 * changes when beginFrame() runs and then holds until its next run; the quit flag is the exception
 * and is set at once. Events are applied in arrival order. One pointer is primary at a time, the
 * left mouse button or a finger, and held_, primaryFinger_ and mouseIsPrimary_ together record
 * which.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace wn {

void Input::pointerDownAt(Vec2 pos) {
    queue_.push_back({EvKind::Down, pos});
}
void Input::pointerMoveTo(Vec2 pos) {
    queue_.push_back({EvKind::Move, pos});
}
void Input::pointerUpAt(Vec2 pos) {
    queue_.push_back({EvKind::Up, pos});
}
void Input::keyDown(SDL_Keycode key) {
    queue_.push_back({EvKind::KeyDown, {}, key});
}
void Input::keyUp(SDL_Keycode key) {
    queue_.push_back({EvKind::KeyUp, {}, key});
}
void Input::text(const std::string& utf8) {
    queue_.push_back({EvKind::Text, {}, 0, 0, utf8});
}

void Input::handleSdlEvent(const SDL_Event& ev, int windowW, int windowH) {
    // SDL counts y from the top: in a window 600 high, y 100 becomes 500.
    auto flip = [&](float x, float y) { return Vec2{x, float(windowH) - y}; };
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report touches as mouse events under this id; taking them would count a
        // finger twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        queue_.push_back({EvKind::Down, flip(float(ev.button.x), float(ev.button.y))});
        break;
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        queue_.push_back({EvKind::Move, flip(float(ev.motion.x), float(ev.motion.y))});
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        queue_.push_back({EvKind::Up, flip(float(ev.button.x), float(ev.button.y))});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates arrive as fractions of the window: 0.25 across 800 pixels is 200.
        Vec2 p = flip(ev.tfinger.x * float(windowW), ev.tfinger.y * float(windowH));
        EvKind k = ev.type == SDL_FINGERDOWN ? EvKind::TouchDown
                   : ev.type == SDL_FINGERUP ? EvKind::TouchUp
                                             : EvKind::TouchMove;
        queue_.push_back({k, p, 0, int64_t(ev.tfinger.fingerId)});
        break;
    }
    case SDL_KEYDOWN:
        if (!ev.key.repeat) queue_.push_back({EvKind::KeyDown, {}, ev.key.keysym.sym});
        break;
    case SDL_KEYUP:
        queue_.push_back({EvKind::KeyUp, {}, ev.key.keysym.sym});
        break;
    case SDL_TEXTINPUT:
        queue_.push_back({EvKind::Text, {}, 0, 0, ev.text.text});
        break;
    case SDL_QUIT:
        quit_ = true;
        break;
    default:
        break;
    }
}

void Input::beginFrame() {
    pressed_ = released_ = false;
    keysDown_.clear();
    keysUp_.clear();
    text_.clear();
    // Touches that ended last frame go away; the rest become stationary.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Taken before the queue is applied, so delta_ covers all of the frame's movement together.
    lastPosition_ = position_;

    for (const Ev& ev : queue_) {
        switch (ev.kind) {
        case EvKind::Down:
            // A button press while a finger holds the pointer is ignored, and since
            // mouseIsPrimary_ is false then, so is its release.
            if (held_) break;
            mouseIsPrimary_ = true;
            pressed_ = held_ = true;
            position_ = ev.pos;
            break;
        case EvKind::Move:
            if (primaryFinger_ < 0) position_ = ev.pos;
            break;
        case EvKind::Up:
            if (!held_ || !mouseIsPrimary_) break;
            position_ = ev.pos;
            // A press and release queued for the same frame leave pressed_ and released_ both true
            // and held_ false, so a quick click is still seen.
            held_ = false;
            released_ = true;
            mouseIsPrimary_ = false;
            break;
        case EvKind::TouchDown: {
            touches_.push_back({ev.finger, TouchPhase::Began, ev.pos, {}});
            // Further fingers are tracked in touches_ only; they do not take over when the primary
            // one lifts.
            if (!held_) {
                primaryFinger_ = ev.finger;
                mouseIsPrimary_ = false;
                pressed_ = held_ = true;
                position_ = ev.pos;
            }
            break;
        }
        case EvKind::TouchMove:
            for (Touch& t : touches_)
                if (t.fingerId == ev.finger) {
                    // Adds up several moves in one frame: x going from 100 to 110 to 125 gives 25.
                    t.deltaPosition = t.deltaPosition + (ev.pos - t.position);
                    t.position = ev.pos;
                    // A touch that began this frame stays Began even if it moves, so its start is
                    // not hidden.
                    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                }
            if (ev.finger == primaryFinger_) position_ = ev.pos;
            break;
        case EvKind::TouchUp:
            for (Touch& t : touches_)
                if (t.fingerId == ev.finger) {
                    t.position = ev.pos;
                    t.phase = TouchPhase::Ended;
                }
            if (ev.finger == primaryFinger_) {
                position_ = ev.pos;
                held_ = false;
                released_ = true;
                primaryFinger_ = -1;
            }
            break;
        case EvKind::KeyDown:
            // Repeated downs of a held key give no new press, which also covers injected ones that
            // bypass SDL's repeat flag.
            if (!keysHeld_.count(ev.key)) keysDown_.insert(ev.key);
            keysHeld_.insert(ev.key);
            break;
        case EvKind::KeyUp:
            keysHeld_.erase(ev.key);
            keysUp_.insert(ev.key);
            break;
        case EvKind::Text:
            text_ += ev.text;
            break;
        }
    }
    queue_.clear();
    delta_ = position_ - lastPosition_;
}

} // namespace wn
