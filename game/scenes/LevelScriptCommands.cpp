// Script commands of the word level: `spell WORD` drags across the offered
// letters that spell WORD, through the real pointer path, and `solve` spells
// every target word not found yet. The drag goes the way a finger would, from
// letter centre to letter centre and never over another letter of the circle
// (see FingerPath), in steps of half a letter's reach a frame.
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/play/FingerControls.h"
#include "game/play/FingerPath.h"
#include "game/play/GameplayManager.h"
#include "game/play/OfferedLetter.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace wn;

namespace {

FingerControls* fingerOf(ScriptRunner& runner) {
    Scene* scene = runner.engine().scenes().activeScene();
    return scene ? scene->findObjectOfType<FingerControls>(true) : nullptr;
}

// The screen steps (pixels, y up) of a finger spelling `word` on the circle:
// the offered letters that spell it, each letter object used once, the first
// free one in the circle's order taken; false when the circle lacks one or no
// clear way joins them.
bool wordSteps(ScriptRunner& runner, const std::string& word, std::vector<Vec2>& steps,
               std::string& message) {
    GameplayManager* gm = GameplayManager::gameplayManager;
    FingerControls* finger = fingerOf(runner);
    if (!gm || !gm->offeredLettersHolder || !finger) {
        message = "no word level is open";
        return false;
    }
    // Where the finger meets each letter: the trigger areas themselves, so the
    // way keeps clear of what the game really tests, whatever their scale.
    std::vector<OfferedLetter*> offered = gm->offeredLettersHolder->getComponentsInChildren<OfferedLetter>();
    const CircleCollider2D* fingerArea = finger->getComponent<CircleCollider2D>();
    const Canvas* canvas = UiSystem::rootCanvasOf(*gm->offeredLettersHolder);
    if (!fingerArea || !canvas) {
        message = "the finger or the letter circle has no place on the screen";
        return false;
    }
    std::vector<Vec2> centres;
    float letterRadius = 0;
    for (OfferedLetter* o : offered) {
        const CircleCollider2D* area = o->getComponent<CircleCollider2D>();
        if (!area) {
            message = "letter " + o->letter + " has no trigger area";
            return false;
        }
        ConvexShape2D shape = area->worldShape();
        centres.push_back(canvas->canvasToScreen(shape.center()));
        letterRadius = std::max(letterRadius, shape.radius());
    }
    const float reach = (letterRadius + fingerArea->worldShape().radius()) * canvas->scaleFactor();

    std::vector<int> order;
    for (char c : word) {
        std::string letter(1, c);
        int found = -1;
        for (int n = 0; n < int(offered.size()) && found < 0; ++n)
            if (offered[size_t(n)]->letter == letter &&
                std::find(order.begin(), order.end(), n) == order.end())
                found = n;
        if (found < 0) {
            message = "the circle has no free letter " + letter + " for " + word;
            return false;
        }
        order.push_back(found);
    }
    std::vector<Vec2> way = FingerPath::plan(centres, reach, order);
    if (way.empty()) {
        message = "no way across the circle spells " + word + " without passing over another letter";
        return false;
    }
    steps = FingerPath::steps(way, reach * 0.5f);
    return true;
}

ScriptRunner::Status spell(ScriptRunner& runner, const std::string& word, std::string& message) {
    std::vector<Vec2> steps;
    if (!wordSteps(runner, word, steps, message)) return ScriptRunner::Status::Failed;
    if (steps.size() == 1) steps.push_back(steps.front());
    runner.traceScreen(steps);
    runner.frames(1);
    return ScriptRunner::Status::Ok;
}

} // namespace

void registerLevelScriptCommands(ScriptRunner& runner) {
    runner.registerCommand("spell",
                           [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
                               if (line.args.size() != 2) {
                                   message = "spell needs one WORD";
                                   return ScriptRunner::Status::ScriptError;
                               }
                               return spell(r, line.args[1], message);
                           });
    runner.registerCommand("solve", [](ScriptRunner& r, const ScriptRunner::Line&, std::string& message) {
        GameplayManager* gm = GameplayManager::gameplayManager;
        FingerControls* finger = fingerOf(r);
        if (!gm || !finger) {
            message = "no word level is open";
            return ScriptRunner::Status::Failed;
        }
        std::vector<std::string> todo;
        for (const std::string& w : gm->targetWords)
            if (std::find(finger->finishedWords.begin(), finger->finishedWords.end(), w) ==
                    finger->finishedWords.end() &&
                std::find(todo.begin(), todo.end(), w) == todo.end())
                todo.push_back(w);
        for (const std::string& w : todo) {
            // Bonus letters and popups may hold the lock for a moment.
            for (int n = 0; n < 600 && GameplayManager::inputLocked() && !r.watchdogFired(); ++n)
                r.frames(1);
            if (ScriptRunner::Status s = spell(r, w, message); s != ScriptRunner::Status::Ok) return s;
        }
        return ScriptRunner::Status::Ok;
    });
    // `hold WORD` drags across WORD's letters the way spell does and keeps the
    // finger down (for a screenshot of the trail); `release` lifts it where it is.
    runner.registerCommand("hold", [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
        if (line.args.size() != 2) {
            message = "hold needs one WORD";
            return ScriptRunner::Status::ScriptError;
        }
        std::vector<Vec2> steps;
        if (!wordSteps(r, line.args[1], steps, message)) return ScriptRunner::Status::Failed;
        r.traceScreen(steps, false);
        return ScriptRunner::Status::Ok;
    });
    runner.registerCommand("release", [](ScriptRunner& r, const ScriptRunner::Line&, std::string&) {
        Input& in = r.engine().input();
        in.pointerUpAt(in.pointerPosition());
        r.frames(1);
        return ScriptRunner::Status::Ok;
    });
}
