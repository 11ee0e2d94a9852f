#include "game/scenes/ProcessState.h"

#include "engine/net/UnreachableHosts.h"
#include "game/ads/BannerState.h"
#include "game/core/Economy.h"
#include "game/levels/LevelLists.h"
#include "game/levels/LevelsParser.h"
#include "game/levels/RunFlags.h"
#include "game/play/GameplayManager.h"
#include "game/play/GlobalVariables.h"
#include "game/remote/PlistDataBinary.h"
#include "game/remote/PlistORBControler.h"
#include "game/story/Menu_Animations_UI.h"

namespace ProcessState {

void reset() {
    LevelLists::isBonus = false;
    LevelsParser::selectedPack = LevelsParser::selectedWorld = LevelsParser::selectedLevel = 0;
    LevelsParser::stars = 0;
    LevelsParser::clearStartedFromSelection();
    // The globals holder resets these too when it becomes live; a test may run without one.
    RunFlags::resetForNewRun();
    Menu_Animations_UI::openOnMap = false;
    GameplayManager::gameFinished = false;
    GlobalVariables::bonusWordsRequired = Economy().jarFirstRequired;
    GlobalVariables::bonusWordsCollected = GlobalVariables::firstBonusWordsCollected;
    GlobalVariables::bonusCoinsAmount = Economy().jarFirstCoins;
    PlistORBControler::blockAds = false;
    PlistDataBinary::isDataSet = false;
    BannerState::setShowing(false);
    // A new start says again what it cannot reach.
    wn::UnreachableHosts::forgetAll();
}

} // namespace ProcessState
