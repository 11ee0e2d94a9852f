#pragma once
// The letter-pick button: with picks left it shows the pick buttons of every
// hidden tile and the overlay "WordPickSetup" and waits (finger input is
// ignored meanwhile); with none left it opens the buy popup selling picks.
// Pressed again while a pick waits (or the back key), it cancels the pick.
#include "engine/scene/Component.h"

#include <vector>

class GameplayManager;
class LetterPickFucntionality;

class EnableLetterPick : public wn::Component {
  public:
    wn::Ref<wn::SceneObject> Setup; // the overlay shown while a pick waits
    std::vector<wn::Ref<LetterPickFucntionality>> buttons;
    wn::Ref<wn::SceneObject> Popup; // the buy popup
    GameplayManager* gpm = nullptr;
    bool continueing = false; // set while the pick buttons are being shown

    void start() override;

    // The letter-pick button: starts a pick, or cancels the one waiting.
    void StartLetterPick();
    // Ends a waiting pick without a letter: the pick buttons and the overlay
    // go, and nothing is charged (a pick is paid only when a tile is picked).
    // False when no pick was waiting.
    bool CancelLetterPick();
    bool waiting() const;

  private:
    // Shows the pick buttons of the hidden tiles; says whether any was shown.
    bool enablePickButtons();
};
