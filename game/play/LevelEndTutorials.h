#pragma once
// The schedule that unlocks the aid buttons as the player progresses, each
// with a one-time tutorial overlay pointing at it. Progress counts in either
// word game: the story's "word_match_level" or the secondary game's position.
// One tutorial shows at a time, the earliest unlocked one not seen yet; a
// tutorial counts as seen once its aid is used or its message is dismissed,
// and the next one waits for the next level.
#include "engine/scene/Component.h"

#include <array>
#include <string>
#include <string_view>

namespace wn {
class Text;
}
class GameplayManager;

class LevelEndTutorials : public wn::Component {
  public:
    enum class Aid { Shuffle, Hints, HandPick, ExtraWords };
    struct Row {
        int progressAbove;
        Aid aid;
        std::string_view key;
        // The button's name as it reads on the button; the message uses it too.
        std::string_view caption;
        // What the message says the button does.
        std::string_view does;
        int arrow; // 1..4: TutArrow1..TutArrow4
        int i;
    };
    static const std::array<Row, 4> rows;
    static const Row& rowOf(Aid aid);
    // "Mix Unlocked. Tap on Mix Button to Shuffle the Letters", from the row.
    static std::string message(const Row& row);
    static constexpr int tutorialHints = 3;

    wn::Ref<wn::SceneObject> tutBlack;
    wn::Text* tutText = nullptr;
    wn::Ref<wn::SceneObject> tutBox;
    std::array<wn::Ref<wn::SceneObject>, 4> TutArrows; // TutArrow1..TutArrow4

    static LevelEndTutorials* of(const GameplayManager& gm);
    // For the aids: the player used `aid`, so its tutorial is seen and an open
    // overlay closes (its own tutorial counts as seen too: it was dismissed).
    static void aidUsedOn(const GameplayManager& gm, Aid aid);

    void start() override;

    void CheckForTutorials();
    void aidUsed(Aid aid);
    // Closes the overlay with its arrow and marks the tutorial on show as seen.
    void DisableAll();
    bool overlayShowing() const;
    // While a popup is on screen the overlay is hidden (not closed): it comes
    // back as it was once the popup has gone.
    void setCoveredByPopup(bool covered);
    bool coveredByPopup() const { return covered_; }

  private:
    GameplayManager* gm() const;

    bool covered_ = false;
};
