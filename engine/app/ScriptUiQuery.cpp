/*
 * Answers questions about what is on screen by walking the live object trees afresh on each call,
 * so no result is kept between calls. The list queries share one walk, forEachObject, and filter
 * what it hands them by component, enabled state and colour, then by visible or tappable. Since
 * tappable starts from visible, a change to visible shifts every query. The pointers handed back
 * are not owned and hold only while their scene objects live.
 */
#include "engine/app/ScriptUiQuery.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cctype>
#include <sstream>

namespace wn {

std::string ScriptUiQuery::trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    // A non-blank character was found above, so this search cannot fail. For "  Play " b is 2 and
    // e is 5, which keeps 4 characters.
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ScriptUiQuery::equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Compares byte by byte; the unsigned char casts matter because tolower is undefined for
    // negative values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <class F> void ScriptUiQuery::forEachObject(F&& f) const {
    auto walk = [&](auto&& self, SceneObject& o) -> void {
        // Stopping here prunes the whole subtree, as nothing below an inactive object is active in
        // the hierarchy.
        if (!o.activeInHierarchy()) return;
        f(o);
        for (auto& ch : o.children())
            self(self, *ch);
    };
    // Parents come before their children and the active scene before the persistent one, which
    // sets the order of every result list. Without an active scene only the persistent one is
    // walked.
    if (Scene* s = scenes_.activeScene())
        for (auto& r : s->roots())
            walk(walk, *r);
    for (auto& r : scenes_.persistentScene().roots())
        walk(walk, *r);
}

bool ScriptUiQuery::visible(const SceneObject& obj) const {
    if (!obj.activeInHierarchy() || !UiSystem::rootCanvasOf(obj)) return false;
    if (CanvasGroup::alphaOf(obj) <= 0.01f) return false;
    if (Graphic* g = obj.getComponent<Graphic>(); g && g->enabled() && g->color.a <= 0.01f) {
        // A clear graphic can still be a button's hit area; what shows is below.
        if (!obj.getComponent<Selectable>()) return false;
    }
    Vec2 c;
    if (!ui_.objectScreenCenter(const_cast<SceneObject&>(obj), c)) return false;
    // Only the centre counts, edges included: a button half off the window passes while its middle
    // is still on it.
    return c.x >= 0 && c.y >= 0 && c.x <= screen_.x && c.y <= screen_.y;
}

bool ScriptUiQuery::tappable(const SceneObject& obj) const {
    if (!visible(obj)) return false;
    Vec2 c;
    if (!ui_.objectScreenCenter(const_cast<SceneObject&>(obj), c)) return false;
    // The topmost hit may be a child, such as a button's caption, so climb from it until obj turns
    // up. No hit, or one outside obj's subtree, gives false.
    for (SceneObject* o = ui_.objectAt(scenes_, c); o; o = o->parent())
        if (o == &obj) return true;
    return false;
}

// The text that labels control `s` (not one of a nested control), or empty.
static std::string labelOf(SceneObject& o, Selectable* s) {
    for (Text* t : o.getComponentsInChildren<Text>()) {
        if (!t->enabled() || t->color.a <= 0.01f) continue;
        if (Selectable* owner = t->object().getComponentInParent<Selectable>(); owner && owner != s) continue;
        std::string l = ScriptUiQuery::trim(t->text);
        if (!l.empty()) return l;
    }
    return {};
}

std::vector<ScriptUiQuery::Control> ScriptUiQuery::tappableControls() const {
    std::vector<Control> found;
    forEachObject([&](SceneObject& o) {
        Selectable* s = o.getComponent<Selectable>();
        if (!s || !s->enabled() || !s->isInteractable() || !tappable(o)) return;
        Control c;
        c.selectable = s;
        c.label = labelOf(o, s);
        if (c.label.empty()) c.label = o.name();
        c.path = o.path();
        // The result can be ignored because tappable has already obtained this centre.
        ui_.objectScreenCenter(o, c.center);
        found.push_back(std::move(c));
    });
    return found;
}

// With "Level 3\nPlay", both "Play" and "Level 3" match, but "Level" does not.
static bool textShows(const Text& t, const std::string& want) {
    if (ScriptUiQuery::trim(t.text) == want) return true;
    std::istringstream lines(t.text);
    for (std::string l; std::getline(lines, l);)
        if (ScriptUiQuery::trim(l) == want) return true;
    return false;
}

std::vector<Selectable*> ScriptUiQuery::buttonsLabelled(const std::string& label) const {
    const std::string want = trim(label);
    std::vector<Selectable*> found;
    forEachObject([&](SceneObject& o) {
        Selectable* s = o.getComponent<Selectable>();
        // Tests visible rather than tappable, so a covered button is still listed and the caller
        // must check for cover itself.
        if (!s || !s->enabled() || !s->isInteractable() || !visible(o)) return;
        for (Text* t : o.getComponentsInChildren<Text>()) {
            if (!t->enabled() || t->color.a <= 0.01f) continue;
            // A text under a nested control labels that control, not this one.
            if (Selectable* owner = t->object().getComponentInParent<Selectable>(); owner && owner != s)
                continue;
            if (equalsIgnoringCase(trim(t->text), want)) {
                found.push_back(s);
                // Leaves only this object's callback, so a button with two matching texts is
                // listed once.
                return;
            }
        }
    });
    return found;
}

std::vector<Text*> ScriptUiQuery::textsShowing(const std::string& text) const {
    const std::string want = trim(text);
    std::vector<Text*> found;
    forEachObject([&](SceneObject& o) {
        for (Text* t : o.getComponents<Text>())
            if (t->enabled() && t->color.a > 0.01f && visible(o) && textShows(*t, want)) found.push_back(t);
    });
    return found;
}

std::vector<std::string> ScriptUiQuery::visibleTexts() const {
    std::vector<std::string> out;
    forEachObject([&](SceneObject& o) {
        for (Text* t : o.getComponents<Text>())
            if (t->enabled() && t->color.a > 0.01f && visible(o) && !trim(t->text).empty())
                out.push_back(trim(t->text));
    });
    return out;
}

} // namespace wn
