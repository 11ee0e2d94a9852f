/*
 * Finds the key price of the next task when the popup appears, then compares it with the wallet at
 * each update. onEnable resets the price to 0 and stores the real one last, and update does
 * nothing while it is 0. So leaving onEnable early keeps the note hidden.
 */
#include "game/play/NextTaskNote.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/Wallet.h"
#include "game/levels/LevelsParser.h"
#include "game/story/LocationMap.h"
#include "game/story/RoomProgress.h"

std::string NextTaskNote::line(const std::string& room) {
    return "You have enough keys for the next task in " + room;
}

void NextTaskNote::onEnable() {
    price_ = 0;
    if (note) note->setActive(false);
    const wn::PreferenceStore& prefs = *context().prefs;
    if (LevelsParser::isSecondaryGame(prefs)) return;
    const std::string room = prefs.getString(Keys::Home_Save_Scene);
    std::optional<RoomProgress> progress = RoomProgress::load(context().resources, prefs, room);
    if (!progress || progress->finished) return;
    // The room's name as the map shows it.
    std::string name;
    for (const MapLocation& m : LocationMap::load(context().resources, roomScenes))
        if (m.scene == room) name = m.title;
    if (text) text->setText(line(name));
    price_ = progress->nextPrice;
}

void NextTaskNote::update() {
    if (price_ <= 0 || !note) return;
    const bool enough = Wallet(*context().prefs).keys() >= price_;
    // Toggles only on a change: a price of 3 shows the note at 3 keys and hides it at 2.
    if (note->activeSelf() != enough) note->setActive(enough);
}
