/*
 * Carries out a screen's banner choice once at start and keeps its layout clear of the strip.
 * start() asks the ad layer to show or hide the banner, then either reserves the strip for good or
 * registers with BannerState and follows its reports. Both ways end in applyInset(), where
 * applied_ makes the shifts go on and come off strictly in turn.
 */
#include "game/ads/BannerSettings.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/BannerState.h"
#include "game/ads/UnitAdScript.h"

void BannerSettings::start() {
    if (Show) {
        startRoutine(showAfterDelay(), "ShowBanner");
    } else if (HideFalse) {
        if (UnitAdScript::instance) UnitAdScript::instance->HideBanner(false);
        if (AdsHandler::Instance && AdsHandler::Instance->placementNetwork)
            AdsHandler::Instance->placementNetwork->bannerHide(false);
    } else if (HideTrue) {
        if (UnitAdScript::instance) UnitAdScript::instance->HideBanner(true);
        if (AdsHandler::Instance && AdsHandler::Instance->placementNetwork)
            AdsHandler::Instance->placementNetwork->bannerHide(true);
    }
    if (reservesStrip()) {
        reserveStrip();
        return;
    }
    // A screen that does not reserve the strip still keeps it free while a
    // banner happens to be up.
    listener_ = BannerState::listen([this](bool showing) { applyInset(showing); });
    // Sets the layout for the present state without waiting for a report. With no banner up this
    // does nothing, since applied_ starts false.
    applyInset(BannerState::showing());
}

bool BannerSettings::reservesStrip() const {
    return Show && AdsHandler::Instance != nullptr;
}

void BannerSettings::reserveStrip() {
    if (reservesStrip()) applyInset(true);
}

void BannerSettings::onDestroy() {
    // The listener captures this component's pointer, so it must be unregistered before the
    // component goes away.
    if (listener_) BannerState::unlisten(listener_);
    listener_ = 0;
}

wn::Routine BannerSettings::showAfterDelay() {
    co_await wn::waitSeconds(showDelaySeconds);
    // Looked up after the wait, since the instance may have gone or changed meanwhile.
    if (AdsHandler::Instance) AdsHandler::Instance->ShowBannerAd();
}

void BannerSettings::applyInset(bool on) {
    // The shifts are relative, so a repeated state must not apply again: an object at y 40 goes to
    // 190 and later back to 40.
    if (on == applied_) return;
    applied_ = on;
    context().frames.requestFrame();
    const float dy = on ? BannerState::stripHeight : -BannerState::stripHeight;
    for (auto& r : lift)
        if (wn::SceneObject* o = r.get())
            if (wn::RectTransform* rt = o->rectTransform()) rt->anchoredPosition.y += dy;
    for (auto& r : shrink)
        if (wn::SceneObject* o = r.get())
            if (wn::RectTransform* rt = o->rectTransform()) {
                wn::Vec2 m = rt->offsetMin();
                m.y += dy;
                rt->setOffsetMin(m);
            }
}
