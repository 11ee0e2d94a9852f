/*
 * Builds a word level on screen from the catalogue's lists and runs the timed steps that follow.
 * awake() may take the input lock; start() has the catalogue set the level's lists, then builds
 * the word grid, then the letter circle, and on a bonus level starts the routine that merges the
 * bonus letters in. That routine and the one that hides the loading cover release the shared
 * static lock after their waits. Winning, pausing and tutorials leave through optional callbacks,
 * and the aid buttons are passed on to LevelAids.
 */
#include "game/play/GameplayManager.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "game/core/SoundSwitches.h"
#include "game/core/Wallet.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GlobalVariables.h"
#include "game/play/LevelAids.h" // --- aids ---
#include "game/play/OfferedLetter.h"
#include "game/play/TargetWord.h"
#include "game/shell/AudioController.h"
#include "game/shell/MenuManager.h"

#include <algorithm>
#include <cctype>

using namespace wn;

// gameFinished is the one lock of the level screen. It is set while the
// loading cover is up, while bonus letters fly in, once the last word is found,
// and by the popups and the shuffle; each of those clears it again when done.
GameplayManager* GameplayManager::gameplayManager = nullptr;
bool GameplayManager::gameFinished = false;

// Input handlers should ask this rather than read gameFinished, because an open popup blocks the
// board without setting that flag. With no MenuManager only the flag counts.
bool GameplayManager::inputLocked() {
    return gameFinished || (MenuManager::Instance && MenuManager::Instance->popupShowing());
}

namespace {
std::string upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
// Returns null when the tile has no holder or the holder has no animator, so callers test the
// result before playing a clip.
Animator* holderAnimator(SceneObject& tile) {
    SceneObject* h = tile.findOptional("AnimationHolder");
    return h ? h->getComponent<Animator>() : nullptr;
}
} // namespace

void GameplayManager::awake() {
    // Tested before the block below raises the flag, so a screen that raises it there is not
    // locked by this line. DisableLoadingHolder() or, on a bonus level, SetBonusLetter() unlocks
    // again.
    if (RunFlags::playLoadingDepartAtTheBegining) gameFinished = true;
    if (!RunFlags::backFromGameplay) {
        RunFlags::playLoadingDepartAtTheBegining = true;
        RunFlags::backFromGameplay = true;
    }
    bonusWordsCollecedOnThisLevel = 0;
    if (AudioController::Instance) AudioController::Instance->PlayBgMusic(SoundsNames::Sound::Rodozirer);
    if (!SoundSwitches(*context().prefs).musicOn()) setActive(soundOffImageHolder, true);
}

void GameplayManager::start() {
    PreferenceStore& prefs = *context().prefs;
    if (GameplayBackgroundSource && !BgImages.empty()) {
        // The index is capped at 4, so only the first five backgrounds can be drawn, fewer if the
        // list is shorter. Without a random source the first one is used.
        int r = context().random ? context().random->range(0, std::min<int>(4, int(BgImages.size()) - 1)) : 0;
        GameplayBackgroundSource->color = BgImages[size_t(r)].top;
        GameplayBackgroundSource->gradientBottom = BgImages[size_t(r)].bottom;
    }
    // Runs once per store: the flag is written even if no popup is set. A player without letter
    // picks is given 2 at this point, while one who has some keeps that balance.
    if (prefs.getString("tutpopupShown", "false") != "true") {
        Wallet wallet(prefs);
        if (wallet.letterPicks() <= 0) wallet.set(WalletCounter::LetterPicks, 2);
        if (tutPopup) {
            if (MenuManager::Instance)
                MenuManager::Instance->ShowPopUpMenu(tutPopup.get());
            else
                tutPopup->setActive(true);
        }
        prefs.setString("tutpopupShown", "true");
    }
    gameplayManager = this;

    if (LevelsParser::levelParser) {
        // Has to come before the grid and the circle are built, since both read the lists set
        // here.
        LevelsParser::levelParser->SetLevelParameters(*this);
        replay = LevelsParser::levelParser->selectedIsReplay();
    } else
        log::error("The level screen has no level catalogue (LevelsParser); the level is empty");
    // The label shows the level being played, so it is filled once the
    // catalogue has fixed which level that is.
    for (Text* t : scene().findObjectsOfType<Text>(true))
        if (t->object().name() == "LevelNameAndNumber") t->setText(LevelNameAndNumber());
    CreateTargetWords();
    CreateOfferedLetters();
    // Must follow CreateOfferedLetters(), which counts the bonus letters separately; the routine
    // later appends them to offeredLetters, and building the circle after that would count them
    // twice.
    if (isBonus) startRoutine(SetBonusLetter(), "SetBonusLetter");
    CheckForTutorials();
}

void GameplayManager::onDestroy() {
    // Clears the pointer only if it is still this one, so a newer screen that has already
    // registered itself is left alone.
    if (gameplayManager == this) gameplayManager = nullptr;
}

int GameplayManager::drawBonusLetterCount() {
    Random* rnd = context().random;
    // A draw of 0 means no bonus letters. Otherwise pack 3 draws from 1 to 3, while pack 0 or
    // below gives one.
    if (!rnd || rnd->range(0, 1) == 0) return 0;
    int pack = LevelsParser::selectedPack;
    return pack <= 0 ? 1 : rnd->range(1, pack);
}

// Adds one row with a tile per character. A solved row shows its letters and plays "Solved"; an
// unsolved one has its text filled in but disabled, and its tiles are added to hiddenTiles if the
// caller passed a list.
SceneObject& GameplayManager::addWordRow(SceneObject& column, const std::string& word,
                                         std::vector<SceneObject*>* hiddenTiles, bool solved) {
    SceneObject& row = wordHolder(column);
    row.transform().setLocalPosition({0, 0, 0});
    if (TargetWord* tw = row.getComponent<TargetWord>()) {
        tw->word = word;
        tw->wordSolved = solved;
    }
    for (char c : word) {
        SceneObject& tile = letterHolder(row);
        tile.transform().setLocalScale(1);
        if (SceneObject* face = tile.findOptional("AnimationHolder/LetterImage"))
            if (Text* t = face->getComponent<Text>()) {
                t->setText(upper(std::string(1, c)));
                t->setEnabled(solved);
            }
        if (solved) {
            if (Animator* a = holderAnimator(tile)) a->play("Solved");
        } else if (hiddenTiles) {
            hiddenTiles->push_back(&tile);
        }
    }
    row.transform().setLocalScale(1);
    return row;
}

void GameplayManager::CreateTargetWords() {
    bonusLetters.clear();
    int k = drawBonusLetterCount();
    // The bonus count k matters only in the two-column layout: the single column passes no hidden
    // list and returns before any tile is chosen.
    twoColumns_ = isBonus || targetWords.size() > 3;
    if (!wordHolder || !letterHolder) {
        log::error("GameplayManager: the word row and letter tile templates are not set");
        return;
    }
    if (!twoColumns_) {
        if (!targetWordsHolder) return;
        // Rows are added from the last word to the first, here and in the two-column loop below.
        for (int n = int(targetWords.size()) - 1; n >= 0; --n)
            addWordRow(*targetWordsHolder, targetWords[size_t(n)], nullptr, false);
        return;
    }
    if (!targetWordsHolder1 || !targetWordsHolder2) return;
    setActive(targetWordsHolder, false);
    setActive(targetWordsHolder1, true);
    setActive(targetWordsHolder2, true);

    std::vector<std::string> words = targetWords;
    if (isBonus) {
        words.insert(words.end(), solvedWords.begin(), solvedWords.end());
        // Shortest first, and as the loop below runs backwards the longest words are laid out
        // first. The stable sort keeps target words ahead of solved ones of equal length.
        std::stable_sort(words.begin(), words.end(),
                         [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    }
    std::vector<SceneObject*> hidden;
    int m = int(words.size());
    for (int n = m - 1; n >= 0; --n) {
        const std::string& w = words[size_t(n)];
        // A word found in both lists counts as unsolved, because only absence from targetWords
        // marks it solved.
        bool solved = isBonus && std::find(targetWords.begin(), targetWords.end(), w) == targetWords.end();
        // With five words m / 2 is 2, so words 4, 3 and 2 go to the first column and 1 and 0 to
        // the second.
        addWordRow(n >= m / 2 ? *targetWordsHolder1 : *targetWordsHolder2, w, &hidden, solved);
    }
    chooseBonusLetters(k, hidden);
    startRoutine(SetTargetWordLettersToSameSize(), "SetTargetWordLettersToSameSize");
    if (targetWords.size() % 2 == 1 && emptyLetter) {
        SceneObject& filler = wordHolder(*targetWordsHolder2);
        filler.transform().setLocalPosition({0, 0, 0});
        // The filler may carry a TargetWord and so turn up in wordRows(); its word is emptied so
        // it holds no word to find.
        if (TargetWord* tw = filler.getComponent<TargetWord>()) tw->word.clear();
        emptyLetter(filler).transform().setLocalScale(1);
        filler.transform().setLocalScale(1);
    }
}

void GameplayManager::chooseBonusLetters(int k, std::vector<SceneObject*>& hidden) {
    // This cap is what lets the redraw loop below end: with k above the number of hidden tiles it
    // would look for an unused tile forever. It also covers an empty list, where k becomes 0. It
    // relies on bonusLetters having been cleared beforehand.
    k = std::min<int>(k, int(hidden.size()));
    Random* rnd = context().random;
    for (int n = 0; n < k && rnd; ++n) {
        SceneObject* tile = nullptr;
        do {
            tile = hidden[size_t(rnd->range(0, int(hidden.size()) - 1))];
        } while (std::find(bonusLetters.begin(), bonusLetters.end(), tile) != bonusLetters.end());
        bonusLetters.push_back(tile);
        if (Animator* a = holderAnimator(*tile)) a->play("BonusLetterIdle");
    }
}

std::vector<SceneObject*> GameplayManager::wordRows() const {
    std::vector<SceneObject*> rows;
    auto take = [&](const Ref<SceneObject>& col) {
        if (!col) return;
        // Children without a TargetWord are skipped, so other objects placed in a column do not
        // count as rows.
        for (int n = 0; n < col->childCount(); ++n)
            if (col->child(n)->getComponent<TargetWord>()) rows.push_back(col->child(n));
    };
    if (twoColumns_) {
        take(targetWordsHolder1);
        take(targetWordsHolder2);
    } else {
        take(targetWordsHolder);
    }
    return rows;
}

Routine GameplayManager::SetTargetWordLettersToSameSize() {
    // Tile sizes are read only at the end of the frame, not while the rows are still being built.
    co_await endOfFrame();
    // A start value meant to exceed any tile width; the narrowest first tile then wins. First
    // tiles of 60, 45 and 52 give every tile a preferred width of 45.
    float w = 10000;
    std::vector<SceneObject*> rows = wordRows();
    for (SceneObject* row : rows)
        if (SceneObject* first = row->child(0))
            if (RectTransform* rt = first->rectTransform()) w = std::min(w, rt->size().x);
    for (SceneObject* row : rows)
        for (int n = 0; n < row->childCount(); ++n) {
            SceneObject* tile = row->child(n);
            LayoutElement* le = tile->getComponent<LayoutElement>();
            if (!le) le = &tile->addComponent<LayoutElement>();
            le->preferredWidth = w;
        }
}

void GameplayManager::CreateOfferedLetters() {
    if (!offeredLetterPrefab || !offeredLettersHolder) {
        log::error("GameplayManager: the offered letter template or its holder is not set");
        return;
    }
    size_t total = offeredLetters.size() + offeredBonusLetters.size();
    // Leaves early so the angle step below never divides by zero.
    if (total == 0) return;
    float step = 360.0f / float(total);
    float a = 0;
    for (size_t n = 0; n < total; ++n) {
        // Normal letters come first and bonus letters last, an order SetBonusLetter() depends on
        // when it looks up children by index.
        bool bonus = n >= offeredLetters.size();
        const std::string& letter =
            bonus ? offeredBonusLetters[n - offeredLetters.size()] : offeredLetters[n];
        SceneObject& o = offeredLetterPrefab(*offeredLettersHolder);
        SceneObject* holder = o.findOptional("AnimationHolder/LetterHolder");
        OfferedLetter* ol = holder ? holder->getComponent<OfferedLetter>() : nullptr;
        if (ol) {
            ol->letter = letter;
            if (ol->letterHolder)
                ol->letterHolder->setText(bonus ? upper(letter) : GetLetterSpriteForOfferedLetter(letter));
        }
        if (bonus)
            if (Animator* an = holderAnimator(o)) an->play("BonusLetterIdle");
        o.transform().setLocalScale(1);
        o.transform().setLocalPosition({0, 0, 0});
        // All letters share one position and differ only in rotation: six letters stand at 0, 60,
        // 120 degrees and so on. The inner holder is turned back by the same angle so the letter
        // itself stays upright.
        o.transform().setLocalEulerAngles({0, 0, a});
        if (holder) holder->transform().setLocalEulerAngles({0, 0, -a});

        if (selectedLetter && selectedLettersHolder) {
            SceneObject& tile = selectedLetter(*selectedLettersHolder);
            if (SceneObject* face = tile.findOptional("LetterImage"))
                if (Text* t = face->getComponent<Text>()) t->setText(GetLetterSprite(letter));
            tile.transform().setLocalScale(1);
            tile.transform().setLocalPosition({0, 0, 0});
            // Each offered letter gets its own hidden strip tile, named after the letter; a letter
            // offered twice therefore gives two tiles with the same name.
            tile.setName(letter);
            tile.setActive(false);
        }
        a += step;
    }
}

Routine GameplayManager::SetBonusLetter() {
    gameFinished = true;
    co_await waitSeconds(1.0);
    // Both counts are taken before the append below changes offeredLetters. With L 5 and B 2 the
    // loop plays children 6 and then 5, the bonus letters at the end of the circle.
    int L = int(offeredLetters.size());
    int B = int(offeredBonusLetters.size());
    for (int n = 0; n < B && offeredLettersHolder; ++n)
        if (SceneObject* o = offeredLettersHolder->child(L + B - 1 - n))
            if (Animator* an = holderAnimator(*o)) an->play("BonusIdleToPosition");
    offeredLetters.insert(offeredLetters.end(), offeredBonusLetters.begin(), offeredBonusLetters.end());
    co_await waitSeconds(1.0);
    // Unlocks only after the second wait, which leaves the fly-in a second to play.
    gameFinished = false;
}

Routine GameplayManager::DisableLoadingHolder() {
    co_await waitSeconds(0.9);
    setActive(loadingHolder, false);
    // On a bonus level the lock is left for SetBonusLetter() to release, since its letters are
    // still flying in after 0.9 seconds.
    if (!isBonus) gameFinished = false;
}

// Keeps the result within the 26-entry tables: "c" gives 2, while an empty string, a capital or
// several characters give 0.
int GameplayManager::letterIndex(const std::string& letter) {
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') return letter[0] - 'a';
    return 0;
}

GameplayManager::LetterSprite GameplayManager::GetLetterSprite(const std::string& letter) const {
    return lettersSprites[size_t(letterIndex(letter))];
}

GameplayManager::LetterSprite
GameplayManager::GetLetterSpriteForOfferedLetter(const std::string& letter) const {
    return LettersSpriteForOfferedLeter[size_t(letterIndex(letter))];
}

std::string GameplayManager::LevelNameAndNumber() const {
    // Stays 0, shown as "Level 0", when there is no catalogue.
    int number = 0;
    if (LevelsParser* lp = LevelsParser::levelParser)
        number = lp->levelNumberOf(LevelsParser::selectedPack, LevelsParser::selectedWorld,
                                   LevelsParser::selectedLevel);
    return "Level " + std::to_string(number);
}

void GameplayManager::LevelFinished() {
    log::info("Level won: every target word found");
    // Calling an empty std::function throws, so each hook is tested first and may be left unset.
    if (onLevelFinished) onLevelFinished();
}

void GameplayManager::PauseGame() {
    log::info("Pause asked for");
    if (onPauseRequested) onPauseRequested();
}

void GameplayManager::CheckForTutorials() {
    if (onCheckForTutorials) onCheckForTutorials();
}

// --- aids ---
void GameplayManager::ShowHint() {
    if (LevelAids* a = LevelAids::of(*this)) a->ShowHint();
}

void GameplayManager::ShuffleLetters() {
    if (LevelAids* a = LevelAids::of(*this)) a->ShuffleLetters();
}

void GameplayManager::ShowMagic() {
    // Started on the LevelAids component, so the routine belongs to it and not to this controller.
    if (LevelAids* a = LevelAids::of(*this)) a->startRoutine(a->ShowMagic(), "ShowMagic");
}
// --- end aids ---
