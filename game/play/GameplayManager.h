#pragma once
// The controller of one word level screen. At start it takes the level's lists
// from the catalogue and lays out the playing field: the grid of hidden target
// words (one column for up to three words, two columns otherwise, with a blank
// filler row evening out an odd count), the circle of offered letters, the
// hidden tiles of the selected-letters strip and the counters.
//
// Letter faces are drawn as type rather than painted art, so a "letter
// picture" here is the glyph a face shows; both picture tables follow the
// catalogue's index rule ("a" -> 0 ... "z" -> 25, anything else -> "a").
//
// The level end, aids, pause and tutorials are other parts of this controller
// that reach it through the hooks below (LevelFinished, PauseGame,
// CheckForTutorials).
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/levels/LevelLists.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace wn {
class Animator;
class Image;
class Text;
} // namespace wn

class GameplayManager : public wn::Component, public LevelLists {
  public:
    using LetterSprite = std::string;
    // A template: builds one object of its kind under the given parent. The
    // engine has no object copying, so the screen data hands over builders.
    using Prefab = std::function<wn::SceneObject&(wn::SceneObject& parent)>;
    struct BackgroundPicture {
        wn::Color top, bottom;
    };

    static GameplayManager* gameplayManager;
    // The input lock of the level screen (see the state notes in the .cpp).
    static bool gameFinished;
    // Whether the board and the aid buttons must ignore the player: the lock
    // above is set, or a popup is on screen (popups are modal).
    static bool inputLocked();

    std::vector<wn::SceneObject*> bonusLetters; // target tiles that pay a coin
    int bonusWordsCollecedOnThisLevel = 0;
    int i = 0; // the aid tutorial on show

    // Screen references (set by the scene builder).
    wn::Ref<wn::SceneObject> targetWordsHolder;
    wn::Ref<wn::SceneObject> targetWordsHolder1;
    wn::Ref<wn::SceneObject> targetWordsHolder2;
    Prefab wordHolder;
    Prefab letterHolder;
    Prefab emptyLetter;
    Prefab offeredLetterPrefab;
    wn::Ref<wn::SceneObject> offeredLettersHolder;
    Prefab selectedLetter;
    wn::Ref<wn::SceneObject> selectedLettersHolder;
    std::array<LetterSprite, 26> lettersSprites;
    std::array<LetterSprite, 26> LettersSpriteForOfferedLeter;
    wn::Image* GameplayBackgroundSource = nullptr;
    std::vector<BackgroundPicture> BgImages;
    // The screen's balance texts; each follows the wallet by itself (the
    // scene builder puts a BalanceText on it), nothing here writes them.
    wn::Text* coinsText = nullptr;
    wn::Text* coinsTextShop = nullptr;
    wn::Text* hintAmountText = nullptr;
    wn::Text* shuffleAmountText = nullptr;
    wn::Ref<wn::SceneObject> soundOffImageHolder;
    wn::Ref<wn::SceneObject> tutPopup;
    wn::Ref<wn::SceneObject> loadingHolder;
    wn::Ref<wn::SceneObject> clicksBlocker;
    wn::Animator* wordIntoCookieJarAnimator = nullptr; // the bonus jar
    wn::Ref<wn::SceneObject> ExtraWords;
    wn::Ref<wn::SceneObject> Hints;
    wn::Ref<wn::SceneObject> Shuffle;
    wn::Ref<wn::SceneObject> HandPick;

    // Whether this level was won before (decided when the level is laid out,
    // so the win itself, which moves the player on, does not change it): a
    // replay pays nothing, neither its reward nor its bonus letters.
    bool replay = false;

    // Hooks the level end and the pause popup fill in; each call is also logged.
    std::function<void()> onLevelFinished;
    std::function<void()> onPauseRequested;
    std::function<void()> onCheckForTutorials;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void CreateTargetWords();
    void CreateOfferedLetters();
    wn::Routine SetBonusLetter();
    wn::Routine SetTargetWordLettersToSameSize();
    wn::Routine DisableLoadingHolder();

    static int letterIndex(const std::string& letter);
    LetterSprite GetLetterSprite(const std::string& letter) const;
    LetterSprite GetLetterSpriteForOfferedLetter(const std::string& letter) const;
    // "Level " and the 1-based number of the level being played.
    std::string LevelNameAndNumber() const;

    // The last target word was found (input is already locked).
    void LevelFinished();
    // The player asked to pause (pause button, Escape).
    void PauseGame();
    void CheckForTutorials();

    // --- aids ---
    // The buy popup (BuyHintsAndShuffles) the hint and letter-pick buttons open.
    wn::Ref<wn::SceneObject> hintPopup;
    // The aids live in LevelAids on this object; these are the buttons' entry points.
    void ShowHint();
    void ShuffleLetters();
    // Starts the magic button's watch on the coins.
    void ShowMagic();
    // --- end aids ---

    // The rows of the grid in use: the single column, or both columns in order.
    std::vector<wn::SceneObject*> wordRows() const;
    bool usesTwoColumns() const { return twoColumns_; }

  private:
    wn::SceneObject& addWordRow(wn::SceneObject& column, const std::string& word,
                                std::vector<wn::SceneObject*>* hiddenTiles, bool solved);
    void chooseBonusLetters(int k, std::vector<wn::SceneObject*>& hidden);
    int drawBonusLetterCount();

    bool twoColumns_ = false;
};
