/*
 * Answers the explorer's questions about the running game without changing it. One group of
 * functions looks at the active scene, the UI and the game's singletons to tell what a finger can
 * reach and what is holding the screen. The other takes the preference store as text and works out
 * from two such snapshots what happened in between. The singletons and the active scene can be
 * absent, so the functions test for that and answer with an empty or false result. Positions are
 * screen pixels.
 */
#include "game/explore/ExploreFacts.h"

#include "engine/anim/Animator.h"
#include "engine/app/Engine.h"
#include "engine/app/ScriptUiQuery.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/CustomAdPopup.h"
#include "game/ads/SandboxAdOverlay.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GameplayManager.h"
#include "game/play/OfferedLetter.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SplashScreen.h"
#include "game/story/LastAnimation.h"
#include "game/story/Story_level_script_handler.h"
#include "game/story/drad_drop_system_activate.h"

#include <sstream>

namespace explore {

namespace {

// Built anew for each question, so it uses the screen size of that moment.
wn::ScriptUiQuery query(wn::Engine& e) {
    return wn::ScriptUiQuery(e.scenes(), e.ui(),
                             {float(e.context().screenWidth), float(e.context().screenHeight)});
}

// An object that is itself active but sits under an inactive parent does not count as shown.
bool shown(const wn::Ref<wn::SceneObject>& o) {
    return o && o->activeInHierarchy();
}

// Finding this handler in the active scene is also what inRoom takes as the sign of a room.
Story_level_script_handler* storyHandler(wn::Engine& e) {
    wn::Scene* s = e.scenes().activeScene();
    return s ? s->findObjectOfType<Story_level_script_handler>() : nullptr;
}

} // namespace

std::vector<Control> tappableControls(wn::Engine& engine) {
    std::vector<Control> out;
    for (auto& c : query(engine).tappableControls())
        out.push_back({c.label, c.path, c.center});
    return out;
}

std::vector<std::pair<std::string, Vec2>> circleLetters(wn::Engine& engine) {
    std::vector<std::pair<std::string, Vec2>> out;
    GameplayManager* gm = GameplayManager::gameplayManager;
    if (!gm || !shown(gm->offeredLettersHolder)) return out;
    wn::ScriptUiQuery q = query(engine);
    for (OfferedLetter* l : gm->offeredLettersHolder->getComponentsInChildren<OfferedLetter>()) {
        Vec2 p;
        // A letter is left out when it has no text, cannot be seen or has no screen centre. The
        // list can therefore be shorter than the circle, and letterCircleTakesInput counts what is
        // left.
        if (l->letter.empty() || !q.visible(l->object()) || !engine.ui().objectScreenCenter(l->object(), p))
            continue;
        out.emplace_back(l->letter, p);
    }
    return out;
}

// Passing this check guarantees at least two letters, which chooseAction relies on when it picks a
// word length.
bool letterCircleTakesInput(wn::Engine& engine) {
    if (GameplayManager::inputLocked()) return false;
    auto letters = circleLetters(engine);
    if (letters.size() < 2) return false;
    // A letter is a trigger area, not a raycast target: a finger on the first
    // letter reaches it unless something drawn over it takes the finger.
    wn::SceneObject* hit = engine.ui().objectAt(engine.scenes(), letters.front().second);
    // The object under the finger may be a letter or a part of one, so its parents are searched
    // for the letters' holder. Anything outside that holder covers the circle. The holder can be
    // used without a test because circleLetters found letters under it.
    for (wn::SceneObject* o = hit; o; o = o->parent())
        if (o == GameplayManager::gameplayManager->offeredLettersHolder.get()) return true;
    return hit == nullptr;
}

bool replayLevelOpen() {
    GameplayManager* gm = GameplayManager::gameplayManager;
    return gm && gm->replay;
}

std::vector<std::string> targetWords(wn::Engine&) {
    GameplayManager* gm = GameplayManager::gameplayManager;
    return gm ? gm->targetWords : std::vector<std::string>{};
}

// Checked in order, and the first match names the reason. The scene test has to come first because
// the later ones use the scene. The text is used for messages, while an empty one means that time
// without a control counts against the game in wayForward.
std::string blocker(wn::Engine& engine) {
    wn::SceneManager& sm = engine.scenes();
    wn::Scene* s = sm.activeScene();
    if (!s || sm.switchPending()) return "a scene change";
    if (s->name() == LoadingScene::kName || s->name() == SplashScreen::kName) return "a loading cover";
    if (SandboxAdOverlay::instance && SandboxAdOverlay::instance->showingAd()) return "an advertisement";
    if (LastAnimation* last = s->findObjectOfType<LastAnimation>();
        last && last->object().activeInHierarchy() && last->Anim &&
        last->Anim->currentStateName() == "Final Anim")
        return "the closing sequence";
    if (auto* dd = drad_drop_system_activate::drag_drop_singleton; dd && dd->busy()) return "a key flight";
    if (GameplayManager::gameplayManager && GameplayManager::gameFinished) return "the level's end";
    return {};
}

bool advertisementUp(wn::Engine& engine) {
    if (SandboxAdOverlay::instance && SandboxAdOverlay::instance->showingAd()) return true;
    CustomAdPopup* house = engine.scenes().persistentScene().findObjectOfType<CustomAdPopup>(true);
    return house && house->isShowing();
}

bool advertisementUpOrQueued(wn::Engine& engine) {
    // An advertisement may be busy before it shows, so this asks the overlay's screen first and
    // then falls back to what is already visible.
    if (SandboxAdOverlay::instance && SandboxAdOverlay::instance->screen() &&
        SandboxAdOverlay::instance->screen()->busy())
        return true;
    return advertisementUp(engine);
}

std::string onScreen(wn::Engine& engine) {
    std::string all;
    // Gives a list such as "Play", "Shop", with each text in its own quotes, or an empty string
    // when no text is visible.
    for (const std::string& t : query(engine).visibleTexts())
        all += (all.empty() ? "\"" : ", \"") + t + "\"";
    return all;
}

bool inRoom(wn::Engine& engine) {
    return storyHandler(engine) != nullptr;
}

std::vector<Vec2> furnitureOnScreen(wn::Engine& engine) {
    std::vector<Vec2> out;
    Story_level_script_handler* sh = storyHandler(engine);
    wn::Scene* s = engine.scenes().activeScene();
    wn::Camera* cam = s ? wn::Camera::main(*s) : nullptr;
    if (!sh || !cam) return out;
    wn::Camera3D c = cam->camera3D();
    const float w = float(engine.context().screenWidth), h = float(engine.context().screenHeight);
    for (auto& t : sh->lvl_furniture_task) {
        if (!shown(t.furniture_object)) continue;
        Vec3 p = c.worldToScreen(t.furniture_object->transform().position());
        // The depth test is needed because a point behind the camera can still project to
        // coordinates inside the screen.
        if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h) out.push_back(p.xy());
    }
    return out;
}

DragPanel dragPanel(wn::Engine& engine) {
    DragPanel d;
    auto* dd = drad_drop_system_activate::drag_drop_singleton;
    if (!dd || !shown(dd->drag_drop_ui_gameobject) || !shown(dd->draggable_pic) || !dd->drop_position)
        return d;
    // Both centres must be found. If the first fails the second is not asked for, so the positions
    // mean something only when shown is true.
    d.shown = engine.ui().objectScreenCenter(*dd->draggable_pic, d.picture) &&
              engine.ui().objectScreenCenter(*dd->drop_position, d.target);
    return d;
}

// Values become text so that snapshots can be compared and printed alike whatever their kind.
// Strings are wrapped in quotes, which keeps the string "5" apart from the number 5; readEvents
// depends on those quotes.
std::map<std::string, std::string> storedValues(wn::Engine& engine) {
    std::map<std::string, std::string> out;
    wn::PreferenceStore& p = engine.prefs();
    for (const std::string& k : p.keys()) {
        auto kind = p.kindOf(k);
        if (!kind) continue;
        switch (*kind) {
        case wn::PrefKind::Int:
            out[k] = std::to_string(p.getInt(k));
            break;
        case wn::PrefKind::Float: {
            std::ostringstream ss;
            // The stream's default keeps six significant digits, so two floats that agree that far
            // give the same text.
            ss << p.getFloat(k);
            out[k] = ss.str();
            break;
        }
        case wn::PrefKind::String:
            out[k] = '"' + p.getString(k) + '"';
            break;
        }
    }
    return out;
}

// Works out the events by comparing the two snapshots. Fields whose event did not happen are left
// as they are, and some are counted up, so the facts should come in fresh for each step.
void readEvents(const std::map<std::string, std::string>& before,
                const std::map<std::string, std::string>& after, StepFacts& f) {
    // A missing key gives empty text. A stored empty string still has its two quotes, so the two
    // cases differ.
    auto value = [](const std::map<std::string, std::string>& m, std::string_view k) {
        auto it = m.find(std::string(k));
        return it == m.end() ? std::string() : it->second;
    };
    auto changed = [&](std::string_view k) { return value(before, k) != value(after, k); };
    // A missing key and a value stored as a string both count as 0.
    auto number = [&](const std::map<std::string, std::string>& m, std::string_view k) {
        std::string v = value(m, k);
        return v.empty() || v[0] == '"' ? 0 : std::atoi(v.c_str());
    };
    // A won level moves a mode's position on, or marks its catalogue finished.
    for (const LevelsParser::ProgressKeys& k : {LevelsParser::storyKeys, LevelsParser::secondaryKeys})
        if (changed(k.level) || changed(k.world) || changed(k.pack) || changed(k.finished)) f.levelsWon = 1;
    // Set to 1 rather than added up, because one win can change several of these keys at once.
    if (changed(Keys::word_match_level)) f.levelsWon = 1;
    for (std::string_view k : {SharedPreferences::Location4unlocked, SharedPreferences::Location5unlocked})
        if (changed(k) && !value(after, k).empty()) ++f.locationsBought;
    // A task is marked done with "true" under its story, number and room.
    for (const auto& [k, v] : after)
        if (v == "\"true\"" && value(before, k) != v && k.find("decor") != std::string::npos) ++f.tasksDone;
    // A change of this key stands for a collected daily reward. The day is read from the later
    // snapshot, and paidOnce looks up the expected amount with it.
    if (changed(Keys::VremeQuit)) {
        f.dailyCollected = 1;
        f.dailyDay = number(after, Keys::LevelReward);
    }
    // The quotes inside the literal are the ones storedValues puts round a string.
    if (changed(Keys::once_in_life) && value(after, Keys::once_in_life) == "\"sds\"") f.firstStart = true;
    // A reset deletes every key; the first-start grant's marker goes with them.
    if (!value(before, Keys::once_in_life).empty() && value(after, Keys::once_in_life).empty())
        f.reset = true;
    // A falling count means the jar was emptied. The amount comes from the earlier snapshot, the
    // value in force before the payout: with 50 stored there, a count going from 9 to 0 gives 50.
    if (number(after, Keys::BonusWordsCollected) < number(before, Keys::BonusWordsCollected))
        f.jarPaid = number(before, Keys::BonusCoinsAmount);
}

} // namespace explore
