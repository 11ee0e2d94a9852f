#pragma once
// The schedule that unlocks the aid buttons as the player progresses, each
// with a one-time tutorial overlay pointing at it. Progress counts in either
// word game: the story's "word_match_level" or the secondary game's position.
#include "engine/scene/Component.h"

#include <array>
#include <string_view>

namespace wn {
class Text;
}
class GameplayManager;

class LevelEndTutorials : public wn::Component {
  public:
    struct Row {
        int progressAbove;
        int button; // 0 Shuffle, 1 Hints, 2 HandPick, 3 ExtraWords
        std::string_view key;
        std::string_view message;
        int arrow; // 1..4: TutArrow1..TutArrow4
        int i;
    };
    static const std::array<Row, 4> rows;
    static constexpr int tutorialHints = 3;

    wn::Ref<wn::SceneObject> tutBlack;
    wn::Text* tutText = nullptr;
    wn::Ref<wn::SceneObject> tutBox;
    std::array<wn::Ref<wn::SceneObject>, 4> TutArrows; // TutArrow1..TutArrow4

    static LevelEndTutorials* of(const GameplayManager& gm);
    // For the aids: closes the overlay and marks its tutorial as seen.
    static void DisableAllOn(const GameplayManager& gm);

    void start() override;

    void CheckForTutorials();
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
