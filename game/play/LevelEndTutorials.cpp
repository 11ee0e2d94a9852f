#include "game/play/LevelEndTutorials.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/Wallet.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GameplayManager.h"
#include "game/shell/MenuManager.h"

#include <vector>

using namespace wn;

const std::array<LevelEndTutorials::Row, 4> LevelEndTutorials::rows = {{
    {1, 0, "Tut1Shown", "Shuffle Unlocked. Tap on Shuffle Button to Shuffle the Letters", 3, 3},
    {3, 1, "Tut2Shown", "Hints Unlocked. Tap on Hints Button to Get a Hint for Remaining Words", 2, 2},
    {5, 2, "Tut3Shown",
     "Letter Pick Unlocked. Tap on Letter Pick Button to View any of the Letters From Remaining Words", 4, 4},
    {7, 3, "Tut4Shown", "Extra Words Unlocked. Tap on Extra Words Button to view And collect Reward", 1, 1},
}};

namespace {
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
} // namespace

LevelEndTutorials* LevelEndTutorials::of(const GameplayManager& gm) {
    return gm.object().getComponent<LevelEndTutorials>();
}

void LevelEndTutorials::DisableAllOn(const GameplayManager& gm) {
    if (LevelEndTutorials* t = of(gm)) t->DisableAll();
}

GameplayManager* LevelEndTutorials::gm() const {
    return object().getComponent<GameplayManager>();
}

void LevelEndTutorials::start() {
    MenuManager* mm = scene().findObjectOfType<MenuManager>(true);
    if (!mm) return;
    Ref<LevelEndTutorials> self = refAs<LevelEndTutorials>();
    mm->popupShowingChanged.addListener([self](bool showing) {
        if (self) self->setCoveredByPopup(showing);
    });
    setCoveredByPopup(mm->popupShowing());
}

void LevelEndTutorials::setCoveredByPopup(bool covered) {
    covered_ = covered;
    std::vector<SceneObject*> parts = {tutBlack.get(), tutBox.get()};
    for (const Ref<SceneObject>& a : TutArrows)
        parts.push_back(a.get());
    for (SceneObject* o : parts) {
        if (!o) continue;
        CanvasGroup* g = o->getComponent<CanvasGroup>();
        if (!g) g = &o->addComponent<CanvasGroup>();
        g->setAlpha(covered ? 0.0f : 1.0f);
        g->blocksRaycasts = !covered;
    }
}

bool LevelEndTutorials::overlayShowing() const {
    return tutBlack && tutBlack->activeSelf();
}

void LevelEndTutorials::CheckForTutorials() {
    GameplayManager* g = gm();
    if (!g) return;
    PreferenceStore& prefs = *context().prefs;
    const int story = prefs.getInt(Keys::word_match_level, 0);
    const int secondary = prefs.getInt(LevelsParser::secondaryKeys.level, 0);
    const std::array<Ref<SceneObject>*, 4> buttons = {&g->Shuffle, &g->Hints, &g->HandPick, &g->ExtraWords};
    for (const Row& row : rows) {
        if (!(story > row.progressAbove || secondary > row.progressAbove)) continue;
        setActive(*buttons[size_t(row.button)], true);
        if (prefs.getString(row.key, "") == "true") continue;
        setActive(tutBlack, true);
        if (tutText) {
            tutText->setText(std::string(row.message));
            tutText->object().setActive(true);
        }
        setActive(tutBox, true);
        setActive(TutArrows[size_t(row.arrow - 1)], true);
        g->i = row.i;
        // The hint tutorial asks for a hint, so it makes sure there are some; it
        // tops up, never takes away hints the player bought.
        if (row.key == "Tut2Shown" && Wallet(prefs).hints() <= tutorialHints)
            Wallet(prefs).set(WalletCounter::Hints, tutorialHints);
    }
    if (LevelsParser::isSecondaryGame(prefs)) setActive(g->ExtraWords, true);
}

void LevelEndTutorials::DisableAll() {
    if (tutText) tutText->object().setActive(false);
    setActive(tutBlack, false);
    GameplayManager* g = gm();
    const int i = g ? g->i : 0;
    static constexpr std::array<std::string_view, 4> keyOfI = {"Tut4Shown", "Tut2Shown", "Tut1Shown",
                                                               "Tut3Shown"};
    if (i >= 1 && i <= 4) {
        context().prefs->setString(keyOfI[size_t(i - 1)], "true");
        setActive(TutArrows[size_t(i - 1)], false);
    }
    setActive(tutBox, false);
}
