#include "game/play/GlobalVariables.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Economy.h"
#include "game/core/Keys.h"
#include "game/story/Menu_Animations_UI.h"

GlobalVariables* GlobalVariables::globalVariables = nullptr;
int GlobalVariables::bonusWordsRequired = Economy().jarFirstRequired;
int GlobalVariables::bonusWordsCollected = GlobalVariables::firstBonusWordsCollected;
int GlobalVariables::bonusCoinsAmount = Economy().jarFirstCoins;

void GlobalVariables::readStoredValues(wn::PreferenceStore& p) {
    LevelsParser::readStoredStars(p);
    if (p.hasKey(Keys::BonusWordsRequired)) {
        bonusWordsRequired = p.getInt(Keys::BonusWordsRequired);
        bonusWordsCollected = p.getInt(Keys::BonusWordsCollected);
        bonusCoinsAmount = p.getInt(Keys::BonusCoinsAmount);
    } else {
        bonusWordsRequired = Economy::current().jarFirstRequired;
        bonusWordsCollected = firstBonusWordsCollected;
        bonusCoinsAmount = Economy::current().jarFirstCoins;
        p.setInt(Keys::BonusWordsRequired, bonusWordsRequired);
        p.setInt(Keys::BonusWordsCollected, bonusWordsCollected);
        p.setInt(Keys::BonusCoinsAmount, bonusCoinsAmount);
        p.save();
    }
}

void GlobalVariables::awake() {
    if (context().prefs) readStoredValues(*context().prefs);
    if (globalVariables && globalVariables != this) {
        duplicate_ = true;
        scene().destroy(*this);
        return;
    }
    // The flags describe this run of the game ("since the game started"), so
    // only the holder that becomes live sets them; a copy brought by a later
    // scene must not undo them, or returning to the selection screen would
    // forget that a level was played and go straight to the next level again.
    RunFlags::resetForNewRun();
    Menu_Animations_UI::openOnMap = false;
    globalVariables = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void GlobalVariables::onDestroy() {
    if (globalVariables == this) globalVariables = nullptr;
}
