/*
 * Hands a link to the platform and turns both failures, a missing platform and a refused link,
 * into a logged warning and false.
 */
#include "game/engagement/StoreLink.h"

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/EngineContext.h"

bool StoreLink::open(wn::EngineContext& context, std::string_view url) {
    if (!context.platform) {
        wn::log::warning("StoreLink: no platform to open the store page with");
        return false;
    }
    if (context.platform->openLink(url)) return true;
    wn::log::warning("StoreLink: the store page could not be opened; check the packageURL setting");
    return false;
}
