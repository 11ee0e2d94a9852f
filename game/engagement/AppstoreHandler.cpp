/*
 * Opens the store page whose address the preferences hold under packageURL, reading it afresh on
 * each call, and logs its closing.
 */
#include "game/engagement/AppstoreHandler.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/SharedPreferences.h"
#include "game/engagement/StoreLink.h"

void AppstoreHandler::OpenAppInStore() {
    StoreLink::open(context(), context().prefs->getString(SharedPreferences::packageURL));
}

void AppstoreHandler::appstoreClosed() {
    wn::log::info("AppstoreHandler: store page closed");
}
