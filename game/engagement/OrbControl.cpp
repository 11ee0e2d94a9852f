/*
 * Counts game-overs towards the rate prompt and carries the count from run to run through the
 * preference store. SetReferances has to come first: it loads threshold and count into fields and
 * keeps the popup, without which DoGameoverOrb returns before counting. RewardedRateUs writes the
 * flag that DoGameoverOrb reads back as "rated".
 */
#include "game/engagement/OrbControl.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "game/core/FlagMarker.h"
#include "game/core/Keys.h"
#include "game/core/SharedPreferences.h"
#include "game/engagement/StoreLink.h"
#include "game/shell/MenuManager.h"

#include <limits>

OrbControl* OrbControl::instance = nullptr;

void OrbControl::awake() {
    if (instance && instance != this) {
        object().destroy();
        return;
    }
    instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
}

void OrbControl::onDestroy() {
    // The comparison keeps a duplicate removed by awake from clearing the pointer to the survivor.
    if (instance == this) instance = nullptr;
}

void OrbControl::SetReferances(wn::SceneObject* ratePopup) {
    wn::PreferenceStore& prefs = *context().prefs;
    rCounter = prefs.getInt(SharedPreferences::rateCounter, 0);
    rateCounter = prefs.getInt(SharedPreferences::comparableRateCounter, 0);
    rateUsPopUp = ratePopup ? ratePopup->ref() : wn::Ref<wn::SceneObject>();
}

void OrbControl::DoGameoverOrb() {
    wn::PreferenceStore& prefs = *context().prefs;
    wn::SceneObject* popup = rateUsPopUp.get();
    if (!Keys::isFlagSet(prefs, SharedPreferences::canRate, FlagMarker::YES) || !popup) return;
    if (rateCounter < std::numeric_limits<std::int32_t>::max()) ++rateCounter;
    const bool rated = prefs.getString(SharedPreferences::rateUs, FlagMarker::False) == FlagMarker::True;
    // With a threshold of 3 and a stored count of 2, this game-over makes 3, opens the popup and
    // stores 0. An absent threshold loads as 0, so the first counted game-over already qualifies.
    if (rateCounter >= rCounter && !alreadyshownRate && !rated) {
        if (MenuManager::Instance) {
            MenuManager::Instance->ShowPopUpMenu(popup);
            alreadyshownRate = true;
            rateCounter = 0;
        } else {
            // Without a popup stack nothing can be shown, so nothing is counted as shown.
            wn::log::warning("OrbControl: no MenuManager on this screen; the rate prompt stays closed");
        }
    }
    // Saved whether or not the prompt opened, so an unshown prompt keeps its count for the next
    // game-over.
    prefs.setInt(SharedPreferences::comparableRateCounter, rateCounter);
}

void OrbControl::RewardedRateUs() {
    StoreLink::open(context(), context().prefs->getString(SharedPreferences::packageURL));
    context().prefs->setString(SharedPreferences::rateUs, FlagMarker::True);
}
