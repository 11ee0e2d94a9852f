#include "game/play/LevelTextDisplay.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelsParser.h"

#include <string>

void LevelTextDisplay::onEnable() {
    wn::Text* t = getComponent<wn::Text>();
    if (!t) return;
    int number = 0;
    // The parser numbers levels across worlds and packs; it holds the
    // position of the mode it last loaded, so it answers only for that mode.
    LevelsParser* lp = LevelsParser::levelParser;
    bool secondaryLoaded = lp && lp->catalogueName() == LevelsParser::secondaryCatalogue;
    if (lp && secondaryLoaded == isLevelScreen)
        number = lp->nextLevelNumber();
    else
        number = context().prefs->getInt(isLevelScreen ? "secondgameprogress" : "LastUnlockedLevel", 0) + 1;
    t->setText(std::to_string(number));
}
