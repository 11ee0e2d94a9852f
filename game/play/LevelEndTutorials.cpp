/*
 * Unlocks aid buttons by progress and runs the one-time overlay that introduces them.
 * CheckForTutorials walks the table, shows the buttons earned and opens at most one overlay,
 * leaving its number in the manager's i. DisableAll reads that number back to mark the right
 * tutorial as seen, then clears it; aidUsed calls it when the player uses an aid with the overlay
 * open. Seen flags live in the preferences, while a popup only changes the overlay's transparency
 * and touch, not whether it is open.
 */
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

// Order matters: CheckForTutorials opens the first unlocked, unseen row, so the thresholds must
// rise. Each i is unique and non-zero, because DisableAll finds the row by it and 0 stands for
// none.
const std::array<LevelEndTutorials::Row, 4> LevelEndTutorials::rows = {{
    {1, Aid::Shuffle, "Tut1Shown", "Mix", "Shuffle the Letters", 3, 3},
    {3, Aid::Hints, "Tut2Shown", "Hint", "Get a Hint for Remaining Words", 2, 2},
    {5, Aid::HandPick, "Tut3Shown", "Pick", "View any of the Letters From Remaining Words", 4, 4},
    {7, Aid::ExtraWords, "Tut4Shown", "Jar", "view And collect Reward", 1, 1},
}};

const LevelEndTutorials::Row& LevelEndTutorials::rowOf(Aid aid) {
    for (const Row& row : rows)
        if (row.aid == aid) return row;
    return rows[0];
}

std::string LevelEndTutorials::message(const Row& row) {
    const std::string name(row.caption);
    return name + " Unlocked. Tap on " + name + " Button to " + std::string(row.does);
}

namespace {
void setActive(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
} // namespace

LevelEndTutorials* LevelEndTutorials::of(const GameplayManager& gm) {
    return gm.object().getComponent<LevelEndTutorials>();
}

void LevelEndTutorials::aidUsedOn(const GameplayManager& gm, Aid aid) {
    if (LevelEndTutorials* t = of(gm)) t->aidUsed(aid);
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
        // Alpha is used instead of deactivating, so overlayShowing stays true under a popup and an
        // aid used meanwhile still closes the overlay.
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
    // Indexed by Aid, so the order here must follow the enum.
    const std::array<Ref<SceneObject>*, 4> buttons = {&g->Shuffle, &g->Hints, &g->HandPick, &g->ExtraWords};
    bool opened = false;
    for (const Row& row : rows) {
        // Strictly above: with story 4, secondary 0 and only Tut1Shown set, Shuffle and Hints
        // appear, and the Hints overlay opens with TutArrows[1] and i = 2.
        if (!(story > row.progressAbove || secondary > row.progressAbove)) continue;
        setActive(*buttons[size_t(row.aid)], true);
        // One message at a time: the earliest unlocked aid not seen yet.
        if (opened || prefs.getString(row.key, "") == "true") continue;
        opened = true;
        setActive(tutBlack, true);
        if (tutText) {
            tutText->setText(message(row));
            tutText->object().setActive(true);
        }
        setActive(tutBox, true);
        setActive(TutArrows[size_t(row.arrow - 1)], true);
        g->i = row.i;
        // The hint tutorial asks for a hint, so the first time it shows it makes
        // sure there are some; it tops up, never takes away hints the player bought.
        if (row.aid == Aid::Hints && prefs.getString(Keys::HintTutorialGranted, "") != "true") {
            // Set even when nothing is added, so the top-up happens once: 1 hint becomes 3, while
            // 5 stay 5.
            prefs.setString(Keys::HintTutorialGranted, "true");
            if (Wallet(prefs).hints() <= tutorialHints)
                Wallet(prefs).set(WalletCounter::Hints, tutorialHints);
        }
    }
    if (LevelsParser::isSecondaryGame(prefs)) setActive(g->ExtraWords, true);
}

void LevelEndTutorials::aidUsed(Aid aid) {
    // With the Hints overlay open, using Shuffle sets both Tut1Shown and Tut2Shown.
    context().prefs->setString(rowOf(aid).key, "true");
    if (overlayShowing()) DisableAll();
}

void LevelEndTutorials::DisableAll() {
    if (tutText) tutText->object().setActive(false);
    setActive(tutBlack, false);
    GameplayManager* g = gm();
    // Read before it is cleared below. 0 matches no row, so a second call marks nothing.
    const int i = g ? g->i : 0;
    for (const Row& row : rows)
        if (row.i == i) context().prefs->setString(row.key, "true");
    // Every arrow goes with the message, whichever put it up.
    for (const Ref<SceneObject>& arrow : TutArrows)
        setActive(arrow, false);
    setActive(tutBox, false);
    if (g) g->i = 0;
}
