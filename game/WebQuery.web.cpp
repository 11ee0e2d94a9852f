// What the browser test asks the running game, between frames, to play it
// through the page's real pointer events: the scene, the buttons a player could
// tap (found as the script command tap-text finds them) and where they are,
// the letters of the word circle with the level's words (as spell and solve
// find them), and the stored preferences. Places are in CSS pixels of the
// canvas, origin at its top left; the test adds the canvas's place on the page.
//
// From JavaScript: JSON.parse(UTF8ToString(Module._wordnest_query())).
// Nothing changes when it is asked; only the browser build has it.
#include "game/WebQuery.h"

#include "engine/app/Engine.h"
#include "engine/app/ScriptUiQuery.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/play/FingerControls.h"
#include "game/play/GameplayManager.h"
#include "game/play/OfferedLetter.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace {

wn::Engine* attached = nullptr;

// The canvas's size on the page, in CSS pixels (the drawing buffer may differ).
EM_JS(double, wn_canvas_css_width, (),
      { return Module.canvas ? Module.canvas.getBoundingClientRect().width : 0; });
EM_JS(double, wn_canvas_css_height, (),
      { return Module.canvas ? Module.canvas.getBoundingClientRect().height : 0; });

struct Places {
    float w, h;   // drawing surface, pixels
    float cw, ch; // the canvas on the page, CSS pixels
    // Engine screen points are pixels with y up; the page's are CSS pixels with y down.
    nlohmann::json at(wn::Vec2 p) const { return {{"x", p.x * cw / w}, {"y", (h - p.y) * ch / h}}; }
};

nlohmann::json buttons(wn::Engine& e, const wn::ScriptUiQuery& query, const Places& places) {
    nlohmann::json out = nlohmann::json::array();
    std::set<std::string> asked;
    for (const std::string& label : query.visibleTexts()) {
        const std::string name = wn::ScriptUiQuery::trim(label);
        if (name.empty() || !asked.insert(name).second) continue;
        for (wn::Selectable* b : query.buttonsLabelled(name)) {
            wn::Vec2 p;
            if (!e.ui().objectScreenCenter(b->object(), p)) continue;
            // Whether a tap there reaches this button or something lying on top of it.
            wn::SceneObject* hit = e.ui().objectAt(e.scenes(), p);
            bool reaches = false;
            for (wn::SceneObject* o = hit; o && !reaches; o = o->parent())
                reaches = o == &b->object();
            nlohmann::json j = places.at(p);
            j["label"] = name;
            j["reachable"] = reaches;
            out.push_back(std::move(j));
        }
    }
    return out;
}

void wordLevel(wn::Engine& e, const Places& places, nlohmann::json& out) {
    GameplayManager* gm = GameplayManager::gameplayManager;
    wn::Scene* scene = e.scenes().activeScene();
    FingerControls* finger = scene ? scene->findObjectOfType<FingerControls>(true) : nullptr;
    if (!gm || !gm->offeredLettersHolder || !finger) return;
    nlohmann::json letters = nlohmann::json::array();
    for (OfferedLetter* o : gm->offeredLettersHolder->getComponentsInChildren<OfferedLetter>()) {
        wn::Vec2 p;
        if (!e.ui().objectScreenCenter(o->object(), p)) continue;
        nlohmann::json j = places.at(p);
        j["letter"] = o->letter;
        letters.push_back(std::move(j));
    }
    out["letters"] = std::move(letters);
    out["words"] = gm->targetWords;
    out["found"] = finger->finishedWords;
    out["inputLocked"] = GameplayManager::inputLocked();
}

nlohmann::json prefs(const wn::PreferenceStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& key : store.keys()) {
        switch (store.kindOf(key).value_or(wn::PrefKind::String)) {
        case wn::PrefKind::Int:
            out[key] = store.getInt(key);
            break;
        case wn::PrefKind::Float:
            out[key] = store.getFloat(key);
            break;
        case wn::PrefKind::String:
            out[key] = store.getString(key);
            break;
        }
    }
    return out;
}

} // namespace

void attachWebQuery(wn::Engine& engine) {
    attached = &engine;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* wordnest_query() {
    static std::string answer;
    nlohmann::json out;
    if (!attached) {
        out["error"] = "the game has not started";
        answer = out.dump();
        return answer.c_str();
    }
    wn::Engine& e = *attached;
    const float w = float(e.context().screenWidth), h = float(e.context().screenHeight);
    Places places{w, h, float(wn_canvas_css_width()), float(wn_canvas_css_height())};
    if (places.cw <= 0 || places.ch <= 0) {
        places.cw = w;
        places.ch = h;
    }
    wn::ScriptUiQuery query(e.scenes(), e.ui(), {w, h});
    wn::Scene* scene = e.scenes().activeScene();
    out["scene"] = scene ? scene->name() : std::string();
    out["busy"] = e.scenes().busy();
    // Frames stepped and presented so far, for idle measurements in the page.
    out["steps"] = e.frameCounters().steps;
    out["presents"] = e.frameCounters().presents;
    out["canvas"] = {{"pixels", {w, h}}, {"css", {places.cw, places.ch}}};
    out["texts"] = query.visibleTexts();
    out["buttons"] = buttons(e, query, places);
    wordLevel(e, places, out);
    out["prefs"] = prefs(e.prefs());
    // Invalid UTF-8 in a text must not end the answer: replace it.
    answer = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}
