#pragma once
// The process-wide counters of the word game: the player's stars and the
// bonus jar, mirrored from the store, and three flags that steer the loading
// cover and the selection screen's play button.
//
// Every scene that needs the values carries a holder. Each new holder
// re-reads the stored values (writing the first-start ones when absent), so
// after any scene load the statics equal what is stored; then a second copy
// removes itself and the first one survives every load.
#include "engine/scene/Component.h"

namespace wn {
class PreferenceStore;
}

class GlobalVariables : public wn::Component {
  public:
    static GlobalVariables* globalVariables;

    static int stars;
    static int bonusWordsRequired;
    static int bonusWordsCollected;
    static int bonusCoinsAmount;

    // The next screen opens behind the loading cover and plays its leaving animation.
    static bool playLoadingDepartAtTheBegining;
    // A level screen has been opened since the game started.
    static bool backFromGameplay;
    // The selection screen's play button goes straight to the player's next level.
    static bool playLastLevel;

    // What a first start stores (the jar's first target and coins come from the economy).
    static constexpr int firstBonusWordsCollected = 0;

    void awake() override;
    void onDestroy() override;

    // Loads the four counters from the store; absent keys get their
    // first-start values written (and the bonus trio saved).
    static void readStoredValues(wn::PreferenceStore& prefs);

  private:
    bool duplicate_ = false;
};
