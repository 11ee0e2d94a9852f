#pragma once
// Finds what a player would see on screen, for the script commands that act by
// label: the buttons whose caption reads a given text and the texts that show.
// "Visible" means active in the hierarchy, under an enabled root canvas, not
// faded out by canvas groups or its own colour, and with its centre inside the
// window.
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace wn {

class SceneManager;
class SceneObject;
class Selectable;
class Text;
class UiSystem;

class ScriptUiQuery {
  public:
    ScriptUiQuery(SceneManager& scenes, UiSystem& ui, Vec2 screenSize)
        : scenes_(scenes), ui_(ui), screen_(screenSize) {}

    // Active, interactable, visible buttons and toggles whose label (a text on
    // the control or below it) equals `label`, ignoring case and outer spaces.
    std::vector<Selectable*> buttonsLabelled(const std::string& label) const;
    // Active, visible texts that show `text`: the whole text, or one of its
    // lines, equal to it (outer spaces ignored, case kept).
    std::vector<Text*> textsShowing(const std::string& text) const;
    // Every visible text, for messages that say what was on screen instead.
    std::vector<std::string> visibleTexts() const;

    bool visible(const SceneObject& obj) const;
    // Visible and the first thing a finger at its centre would touch: nothing
    // drawn over it takes the tap. What a player can actually tap.
    bool tappable(const SceneObject& obj) const;

    // A control a finger can reach now: an active, interactable, tappable
    // button or toggle, its label (the first text that labels it, else the
    // object's name) and its centre in screen pixels (y up).
    struct Control {
        Selectable* selectable = nullptr;
        std::string label;
        std::string path;
        Vec2 center;
    };
    std::vector<Control> tappableControls() const;

    static std::string trim(const std::string& s);
    static bool equalsIgnoringCase(const std::string& a, const std::string& b);

  private:
    template <class F> void forEachObject(F&& f) const;
    SceneManager& scenes_;
    UiSystem& ui_;
    Vec2 screen_;
};

} // namespace wn
