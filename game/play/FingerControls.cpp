/*
 * Turns pointer and keyboard input into one ordered selection of offered letters and judges the
 * word it spells. Each frame the pointer moves this object and switches its trigger area, whose
 * contacts add a letter or give one back; typed letters go through the same selection steps. A
 * release or Enter compares the word with the lists held by GameplayManager, plays the verdict on
 * the letter strip and empties the selection. Words already found are remembered here from awake
 * on, and they decide when the level is finished.
 */
#include "game/play/FingerControls.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GameplayManager.h"
#include "game/play/GlobalVariables.h"
#include "game/play/Main.h"
#include "game/play/OfferedLetter.h"
#include "game/play/TargetWord.h"
#include "game/shell/AudioController.h"

#include <algorithm>
#include <cctype>

using namespace wn;

namespace {
// An exact, case-sensitive match, so the letters on the tiles must be in the same case as the word
// lists.
bool contains(const std::vector<std::string>& list, const std::string& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}
void sfx(SoundsNames::Sound s) {
    if (AudioController::Instance) AudioController::Instance->PlaySfxSound(s);
}
} // namespace

// The trigger area starts switched off, so letters lying under the marker's resting place are not
// collected before the first press.
void FingerControls::awake() {
    for (const auto& root : scene().roots())
        if (root->name() == "Canvas") canvasRect = root->rectTransform();
    listOfSelectedLetters.clear();
    finishedWords.clear();
    finishedAdditionalWords.clear();
    consecutiveWordsFound = 0;
    trigger_ = getComponent<CircleCollider2D>();
    if (SceneObject* first = object().child(0)) particle_ = first->getComponent<ParticleSystem>();
    if (trigger_) trigger_->setEnabled(false);
}

void FingerControls::update() {
    // EnableLetterPick stores this value while a pick waits for its tile. Both input paths stop
    // here, so the tap that chooses a tile does not also select letters.
    if (context().prefs->getString("LetterPickStarted") == "true") return;
    handlePointer();
    handleKeyboard();
}

// Press, hold and release are separate tests, not alternatives, so a tap that begins and ends
// within one frame still passes through all of them. A press made under a lock leaves the trigger
// area off until the next press, even if the lock lifts while the finger is down.
void FingerControls::handlePointer() {
    Input* in = context().input;
    if (!in) return;
    if (in->pointerPressedThisFrame()) {
        object().setAsLastSibling();
        holdingDownFinger = true;
        // Placed before the area is switched on, so its first contact test is
        // where the finger went down and not a sweep from the last release.
        // Behind a popup (or under any other lock) the circle takes nothing,
        // not even the finger's contact, so no letter is picked under it.
        const bool locked = GameplayManager::inputLocked();
        if (!locked) SetObjectPositionToCanvasPosition(object(), in->pointerPosition());
        if (trigger_) trigger_->setEnabled(!locked);
        if (!locked && particle_) particle_->play();
    }
    if (in->pointerHeld() && !GameplayManager::inputLocked() && holdingDownFinger)
        SetObjectPositionToCanvasPosition(object(), in->pointerPosition());
    if (in->pointerReleasedThisFrame() && holdingDownFinger) {
        holdingDownFinger = false;
        // Switched off before judging, so no later contact adds letters to the selection that is
        // about to be emptied.
        if (trigger_) trigger_->setEnabled(false);
        CheckIfSelectedLettersAreValid();
        if (particle_) particle_->stop(false);
    }
}

void FingerControls::handleKeyboard() {
    Input* in = context().input;
    GameplayManager* gm = GameplayManager::gameplayManager;
    if (!in || !gm) return;
    if (holdingDownFinger) return; // the finger owns the selection while it is down
    for (char c : in->textThisFrame()) {
        // The cast to unsigned char is required, since tolower is undefined for negative values
        // other than EOF.
        std::string letter(1, char(std::tolower(static_cast<unsigned char>(c))));
        if (!gm->offeredLettersHolder) break;
        // Takes the first tile that is still free, so typing a letter twice selects two tiles when
        // two carry it. A letter with no free tile is ignored.
        for (OfferedLetter* x : gm->offeredLettersHolder->getComponentsInChildren<OfferedLetter>())
            if (x->letter == letter && !isSelected(x)) {
                selectLetter(*x);
                break;
            }
    }
    if (in->keyPressedThisFrame(SDLK_BACKSPACE) && !listOfSelectedLetters.empty() &&
        !GameplayManager::inputLocked())
        giveBackLastLetter();
    if (in->keyPressedThisFrame(SDLK_RETURN) || in->keyPressedThisFrame(SDLK_KP_ENTER))
        CheckIfSelectedLettersAreValid();
}

// Scales pixels to the canvas with x zero in the middle and y zero a fifth of the way up. On a
// 540x960 screen and a 1080x1920 canvas, the point (270, 480) becomes (0.5, 0.5) and then x = 540
// - 540 = 0, y = 960 - 384 = 576.
void FingerControls::SetObjectPositionToCanvasPosition(SceneObject& obj, Vec2 screenPoint) {
    Canvas* canvas = UiSystem::rootCanvasOf(obj);
    Vec2 screen =
        canvas ? canvas->screenSize() : Vec2{float(context().screenWidth), float(context().screenHeight)};
    viewportPosition = {screenPoint.x / screen.x, screenPoint.y / screen.y};
    Vec2 size = canvasRect ? canvasRect->size() : (canvas ? canvas->size() : screen);
    screenPosition = {viewportPosition.x * size.x - 0.5f * size.x,
                      viewportPosition.y * size.y - 0.2f * size.y};
    if (RectTransform* rt = obj.rectTransform()) rt->anchoredPosition = screenPosition;
}

void FingerControls::onTriggerEnter2D(Collider2D& other) {
    if (other.object().tag() != "Letter") return;
    OfferedLetter* x = other.getComponent<OfferedLetter>();
    if (!x) return;
    if (!GameplayManager::inputLocked() && !isSelected(x)) {
        selectLetter(*x);
    } else if (listOfSelectedLetters.size() >= 2 &&
               listOfSelectedLetters[listOfSelectedLetters.size() - 2] == x) {
        giveBackLastLetter();
    }
}

void FingerControls::selectLetter(OfferedLetter& x) {
    if (GameplayManager::inputLocked() || isSelected(&x)) return;
    GameplayManager* gm = GameplayManager::gameplayManager;
    // Judging empties the list but leaves the tiles visible for the verdict animation, so the
    // previous word's tiles are hidden here, when a new word begins.
    if (listOfSelectedLetters.empty()) {
        if (gm && gm->selectedLettersHolder)
            for (int n = 0; n < gm->selectedLettersHolder->childCount(); ++n)
                gm->selectedLettersHolder->child(n)->setActive(false);
        playStrip("SelectedLettersVisibleIdle");
    }
    listOfSelectedLetters.push_back(&x);
    if (SceneObject* tile = stripTile(x.letter, false)) {
        tile->setActive(true);
        // Keeps the tiles in spelling order and also lets a repeated letter find its second tile:
        // stripTile() returns the first match, and the one just used now stands behind the other.
        tile->setAsLastSibling();
    }
    sfx(SoundsNames::Sound::letterSelected);
    if (line) line->AddPoint(Main::worldOf(x.transform().position().xy()));
}

void FingerControls::giveBackLastLetter() {
    // back() and pop_back() below are undefined on an empty vector.
    if (listOfSelectedLetters.empty()) return;
    if (SceneObject* tile = stripTile(listOfSelectedLetters.back()->letter, true)) tile->setActive(false);
    listOfSelectedLetters.pop_back();
    if (line && !line->points.empty() && !holdingDownFinger) line->points.pop_back();
}

std::string FingerControls::selectedWord() const {
    std::string w;
    for (const OfferedLetter* l : listOfSelectedLetters)
        w += l->letter;
    return w;
}

// An empty selection gets no verdict and a single letter is always wrong. The order of the tests
// matters for longer words: finishedWords comes before targetWords, so a repeated word is not
// stored twice.
void FingerControls::CheckIfSelectedLettersAreValid() {
    GameplayManager* gm = GameplayManager::gameplayManager;
    if (listOfSelectedLetters.size() == 1) {
        playStrip("WrongWord");
        sfx(SoundsNames::Sound::wrongWord);
    } else if (listOfSelectedLetters.size() >= 2 && gm) {
        std::string w = selectedWord();
        if (contains(finishedWords, w)) {
            playStrip("AlreadyFoundWord");
        } else if (contains(gm->targetWords, w)) {
            finishedWords.push_back(w);
            playStrip("CorrectWord");
            sfx(SoundsNames::Sound::wordSolved);
            revealWord(w);
            // Comparing sizes is enough because finishedWords holds only target words, each once.
            // It also means targetWords must not list a word twice.
            if (finishedWords.size() == gm->targetWords.size()) {
                GameplayManager::gameFinished = true;
                gm->LevelFinished();
            } else {
                if (consecutiveWordsAnimator) consecutiveWordsAnimator->play("GameTextAnimation");
                if (!consecutiveWordsSprites.empty()) {
                    int pick = context().random
                                   ? context().random->range(0, int(consecutiveWordsSprites.size()) - 1)
                                   : 0;
                    for (size_t n = 0; n < consecutiveWordsSprites.size(); ++n)
                        consecutiveWordsSprites[n]->setActive(int(n) == pick);
                }
            }
        } else if (contains(finishedAdditionalWords, w)) {
            playStrip("AlreadyFoundWord");
        } else if (contains(gm->additionalWords, w)) {
            finishedAdditionalWords.push_back(w);
            LevelsParser* lp = LevelsParser::levelParser;
            // An extra word earns its bonus only on the player's furthest unlocked level. On a
            // replayed level it is still remembered and heard, but not counted.
            if (lp && lp->lastUnlockedPack == LevelsParser::selectedPack &&
                lp->lastUnlockedWorld == LevelsParser::selectedWorld &&
                lp->lastUnlockedLevel == LevelsParser::selectedLevel) {
                ExtraWordFound();
                playStrip("AdditionalWord");
            }
            sfx(SoundsNames::Sound::wordSolved);
        } else if (contains(gm->solvedWords, w)) {
            playStrip("AlreadyFoundWord");
        } else {
            playStrip("WrongWord");
            sfx(SoundsNames::Sound::wrongWord);
        }
    }
    listOfSelectedLetters.clear();
    if (line) {
        line->ClearPoints();
        line->SetLinePoints({});
    }
}

void FingerControls::revealWord(const std::string& w) {
    GameplayManager* gm = GameplayManager::gameplayManager;
    // The rows are looked up in the grid actually laid out: a bonus level uses
    // both columns even with few target words.
    if (!gm->usesTwoColumns()) {
        for (SceneObject* row : gm->wordRows())
            if (TargetWord* tw = row->getComponent<TargetWord>(); tw && tw->word == w) tw->ShowWord();
        return;
    }
    for (const Ref<SceneObject>* col : {&gm->targetWordsHolder1, &gm->targetWordsHolder2}) {
        if (!*col) continue;
        for (int n = 0; n < (*col)->childCount(); ++n)
            if (TargetWord* tw = (*col)->child(n)->getComponent<TargetWord>(); tw && tw->word == w) {
                tw->ShowWord();
                return;
            }
    }
}

// Checks neither for repeats nor for the level, so the caller must do both first. The global count
// rises even without a GameplayManager.
void FingerControls::ExtraWordFound() {
    GlobalVariables::bonusWordsCollected += 1;
    if (GameplayManager* gm = GameplayManager::gameplayManager) {
        gm->bonusWordsCollecedOnThisLevel += 1;
        if (gm->wordIntoCookieJarAnimator) gm->wordIntoCookieJarAnimator->play("ExtraWordFound");
    }
}

// The animator sits on the parent of the letter holder. Any missing link gives null, and
// playStrip() then does nothing.
Animator* FingerControls::stripAnimator() const {
    GameplayManager* gm = GameplayManager::gameplayManager;
    if (!gm || !gm->selectedLettersHolder || !gm->selectedLettersHolder->parent()) return nullptr;
    return gm->selectedLettersHolder->parent()->getComponent<Animator>();
}

void FingerControls::playStrip(const char* state) {
    if (Animator* a = stripAnimator()) a->play(state);
}

// Tiles are found by object name, which must equal the letter. With activeOnly, hidden tiles are
// passed over.
SceneObject* FingerControls::stripTile(const std::string& letter, bool activeOnly) const {
    GameplayManager* gm = GameplayManager::gameplayManager;
    if (!gm || !gm->selectedLettersHolder) return nullptr;
    SceneObject& strip = *gm->selectedLettersHolder;
    for (int n = 0; n < strip.childCount(); ++n) {
        SceneObject* t = strip.child(n);
        if (t->name() == letter && (!activeOnly || t->activeSelf())) return t;
    }
    return nullptr;
}

// Compares tiles by address, not by letter, so two tiles with the same letter can both be
// selected.
bool FingerControls::isSelected(const OfferedLetter* x) const {
    return std::find(listOfSelectedLetters.begin(), listOfSelectedLetters.end(), x) !=
           listOfSelectedLetters.end();
}
