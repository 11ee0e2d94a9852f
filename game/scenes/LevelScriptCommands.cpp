// Script commands of the word level: `spell WORD` drags across the offered
// letters that spell WORD, through the real pointer path, and `solve` spells
// every target word not found yet.
#include "engine/app/Engine.h"
#include "engine/app/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/play/FingerControls.h"
#include "game/play/GameplayManager.h"
#include "game/play/OfferedLetter.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace wn;

namespace {

// The screen points of the offered letters that spell `word`, each letter
// object used once, in the circle's order; false when the circle lacks one.
bool letterPath(ScriptRunner& runner, const std::string& word, std::vector<Vec2>& points,
                std::string& message) {
    // Both the manager and its letter holder are needed. Without either, the command fails with a
    // message instead of touching the scene.
    GameplayManager* gm = GameplayManager::gameplayManager;
    if (!gm || !gm->offeredLettersHolder) {
        message = "no word level is open";
        return false;
    }
    std::vector<OfferedLetter*> offered = gm->offeredLettersHolder->getComponentsInChildren<OfferedLetter>();
    // Remembers the tiles already taken, so a repeated letter needs a second tile. LEVEL requires
    // two L and two E tiles, and the second L skips the first one's object.
    std::vector<OfferedLetter*> used;
    for (char c : word) {
        // Compares one char at a time and exactly, so the word must use the same case as the
        // tiles.
        std::string letter(1, c);
        auto it = std::find_if(offered.begin(), offered.end(), [&](OfferedLetter* o) {
            return o->letter == letter && std::find(used.begin(), used.end(), o) == used.end();
        });
        if (it == offered.end()) {
            message = "the circle has no free letter " + letter + " for " + word;
            return false;
        }
        used.push_back(*it);
        Vec2 p;
        // A tile without a screen position ends the search. Points collected so far stay in the
        // vector, so callers must use it only when the result is true.
        if (!runner.objectScreenCenter((*it)->object(), p)) {
            message = "letter " + letter + " has no place on the screen";
            return false;
        }
        points.push_back(p);
    }
    return true;
}

ScriptRunner::Status spell(ScriptRunner& runner, const std::string& word, std::string& message) {
    std::vector<Vec2> points;
    if (!letterPath(runner, word, points, message)) return ScriptRunner::Status::Failed;
    // Repeats the point of a one-letter word, so the drag has both a start and an end.
    if (points.size() == 1) points.push_back(points.front());
    runner.dragScreen(points, 6);
    // Gives the game one more frame after the drag before the next script command runs.
    runner.frames(1);
    return ScriptRunner::Status::Ok;
}

} // namespace

void registerLevelScriptCommands(ScriptRunner& runner) {
    runner.registerCommand("spell",
                           [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
                               // args[0] is the command itself, so two entries mean exactly one
                               // word. A malformed line returns ScriptError, while a word that
                               // cannot be spelled returns Failed.
                               if (line.args.size() != 2) {
                                   message = "spell needs one WORD";
                                   return ScriptRunner::Status::ScriptError;
                               }
                               return spell(r, line.args[1], message);
                           });
    runner.registerCommand("solve", [](ScriptRunner& r, const ScriptRunner::Line&, std::string& message) {
        GameplayManager* gm = GameplayManager::gameplayManager;
        Scene* scene = r.engine().scenes().activeScene();
        FingerControls* finger = scene ? scene->findObjectOfType<FingerControls>(true) : nullptr;
        if (!gm || !finger) {
            message = "no word level is open";
            return ScriptRunner::Status::Failed;
        }
        // Collected before any spelling, because finishedWords can change as words are found.
        // Finished words and repeats are dropped: targets CAT, DOG, CAT with DOG finished leave
        // just CAT.
        std::vector<std::string> todo;
        for (const std::string& w : gm->targetWords)
            if (std::find(finger->finishedWords.begin(), finger->finishedWords.end(), w) ==
                    finger->finishedWords.end() &&
                std::find(todo.begin(), todo.end(), w) == todo.end())
                todo.push_back(w);
        // Before each word, up to 600 frames pass while input is locked. The wait ends early when
        // the lock clears or the watchdog fires, and after 600 frames the word is tried anyway.
        for (const std::string& w : todo) {
            // Bonus letters and popups may hold the lock for a moment.
            for (int n = 0; n < 600 && GameplayManager::inputLocked() && !r.watchdogFired(); ++n)
                r.frames(1);
            // The first word that cannot be traced ends the command, and the words before it stay
            // spelled. Ok means the drag was made, not that the game accepted the word.
            if (ScriptRunner::Status s = spell(r, w, message); s != ScriptRunner::Status::Ok) return s;
        }
        return ScriptRunner::Status::Ok;
    });
    // `hold WORD` drags across WORD's letters and keeps the finger down (for a
    // screenshot of the trail); `release` lifts it where it is.
    runner.registerCommand("hold", [](ScriptRunner& r, const ScriptRunner::Line& line, std::string& message) {
        if (line.args.size() != 2) {
            message = "hold needs one WORD";
            return ScriptRunner::Status::ScriptError;
        }
        std::vector<Vec2> points;
        if (!letterPath(r, line.args[1], points, message)) return ScriptRunner::Status::Failed;
        Input& in = r.engine().input();
        // Moves the pointer onto the first letter before pressing, then runs a frame so the press
        // is handled before the drag starts.
        in.pointerMoveTo(points.front());
        in.pointerDownAt(points.front());
        r.frames(1);
        for (size_t n = 1; n < points.size(); ++n)
            for (int k = 1; k <= 6; ++k) {
                // Each leg takes six steps of one frame, and the sixth lands exactly on the next
                // letter. From x 0 to x 60 the pointer visits 10, 20, 30, 40, 50 and 60. A
                // four-letter word takes 1 + 3 * 6 = 19 frames.
                in.pointerMoveTo(Vec2::lerp(points[n - 1], points[n], float(k) / 6));
                r.frames(1);
            }
        return ScriptRunner::Status::Ok;
    });
    runner.registerCommand("release", [](ScriptRunner& r, const ScriptRunner::Line&, std::string&) {
        Input& in = r.engine().input();
        // Lifts at the current position, so the release adds no movement to the trail.
        in.pointerUpAt(in.pointerPosition());
        r.frames(1);
        return ScriptRunner::Status::Ok;
    });
}
