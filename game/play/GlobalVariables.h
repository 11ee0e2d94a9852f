#pragma once
// The process-wide counters of the word level: the bonus jar, mirrored from
// the store. The star total and the run flags that the selection screen needs
// are kept by the level catalogue (LevelsParser::stars, RunFlags); this holder
// still loads the stars and resets the flags when it becomes live, so a scene
// that carries it sets all of them up as before.
//
// Every scene that needs the values carries a holder. Each new holder
// re-reads the stored values (writing the first-start ones when absent), so
// after any scene load the statics equal what is stored; then a second copy
// removes itself and the first one survives every load.
#include "engine/scene/Component.h"
#include "game/levels/LevelsParser.h"
#include "game/levels/RunFlags.h"

namespace wn {
class PreferenceStore;
}

class GlobalVariables : public wn::Component {
  public:
    static GlobalVariables* globalVariables;

    static int bonusWordsRequired;
    static int bonusWordsCollected;
    static int bonusCoinsAmount;

    // What a first start stores (the jar's first target and coins come from the economy).
    static constexpr int firstBonusWordsCollected = 0;

    void awake() override;
    void onDestroy() override;

    // Loads the stars and the three jar counters from the store; absent keys
    // get their first-start values written (and the jar trio saved).
    static void readStoredValues(wn::PreferenceStore& prefs);

  private:
    bool duplicate_ = false;
};
