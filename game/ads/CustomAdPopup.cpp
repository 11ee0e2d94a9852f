/*
 * Drives the house-ad popup: it fills in the picture and link, shows or hides the object, and
 * reacts to the buttons. CustomeAdDownloader, looked up on the same object, prepares the
 * advertisement and calls SetAdPopup() from its readiness check. Filling and showing are separate
 * steps, so the content must be set before the popup is made visible.
 */
#include "game/ads/CustomAdPopup.h"

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/CustomeAdDownloader.h"
#include "game/core/SharedPreferences.h"

void CustomAdPopup::start() {
    // A second start() would otherwise add the listeners again, and one press would open the link
    // twice.
    if (bound_) return;
    bound_ = true;
    if (custPopupLinkBtn) custPopupLinkBtn->onClick.addListener([this] { LinkBtnPressed(); });
    if (closeBtnFramed) closeBtnFramed->onClick.addListener([this] { CloseBtnPressed(); });
    if (cloaseBtnUnframed) cloaseBtnUnframed->onClick.addListener([this] { CloseBtnPressed(); });
}

void CustomAdPopup::SetAdPopup(const CustomAdInfo& info, const CustomAdPicture& picture) {
    myAdAppLink = info.adStoreLink;
    wn::Image* target = info.isFramed ? framedCustPopupImg : unframedCustPopupImg;
    if (target) {
        target->preserveAspect = true;
        target->setTexture(picture.texture);
    }
    // Exactly one layout is left active, since the popup object is shared and its previous
    // advertisement may have used the other one.
    if (framedCustPopupImg) framedCustPopupImg->object().setActive(info.isFramed);
    if (unframedCustPopupImg) unframedCustPopupImg->object().setActive(!info.isFramed);
}

void CustomAdPopup::showPopupObject(bool on) {
    if (wn::SceneObject* p = custAdPopup.get()) p->setActive(on);
}

bool CustomAdPopup::isShowing() const {
    wn::SceneObject* p = custAdPopup.get();
    return p && p->activeSelf();
}

void CustomAdPopup::ShowCustomAd() {
    CustomeAdDownloader* d = getComponent<CustomeAdDownloader>();
    // The readiness check also fills the popup with the prepared picture, so it has to come before
    // showing.
    if (!d || !d->IsCustomAdReady()) return;
    showPopupObject(true);
    wn::PreferenceStore& prefs = *context().prefs;
    // Moves the stored position on by one; RequestCustomeAd() later wraps it if it has passed the
    // end of the list.
    prefs.setInt(SharedPreferences::CurrentCustomAd, prefs.getInt(SharedPreferences::CurrentCustomAd, 1) + 1);
}

void CustomAdPopup::RequestBtnPressed() {
    wn::log::info("CustomAdPopup: preparing the next house ad");
    if (CustomeAdDownloader* d = getComponent<CustomeAdDownloader>()) startRoutine(d->StartRequest());
}

void CustomAdPopup::LinkBtnPressed() {
    // An advertisement without a link has nothing to open, so a press on it just closes the popup.
    if (myAdAppLink.empty()) {
        CloseBtnPressed();
        return;
    }
    // Only web pages: the list comes from a server, and a link is never a command.
    if (!wn::Platform::isOpenableLink(myAdAppLink)) {
        wn::log::warning("CustomAdPopup: the house ad's link is not an http or https address; not opened: " +
                         myAdAppLink);
        return;
    }
    if (context().platform) context().platform->openLink(myAdAppLink);
}

void CustomAdPopup::CloseBtnPressed() {
    showPopupObject(false);
}
