/*
 * Draws on the main loop what the networks leave on the shared SandboxAdScreen. A show passes from
 * takeNext through begin into current_, update unlocks its buttons by elapsed time, and a valid
 * press reaches end, which frees the screen and reports the outcome. Banners take a separate path:
 * a changed revision number makes update redraw the strip.
 */
#include "game/ads/SandboxAdOverlay.h"

#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/BannerState.h"

#include <cmath>

SandboxAdOverlay* SandboxAdOverlay::instance = nullptr;

namespace {
// Splits 0xRRGGBB into channels from 0 to 1; scale darkens them but alpha stays 1. For example,
// 0xFF8000 at scale 0.55 gives about 0.55, 0.28 and 0.
wn::Color colorOf(std::uint32_t rgb, float scale = 1) {
    auto c = [&](int shift) { return float((rgb >> shift) & 0xff) / 255.0f * scale; };
    return {c(16), c(8), c(0), 1};
}
} // namespace

void SandboxAdOverlay::awake() {
    if (instance && instance != this) {
        object().destroy();
        return;
    }
    instance = this;
    if (context().scenes) context().scenes->dontDestroyOnLoad(object());
    // The networks put ads and banners up from their own threads.
    screen_->setWake(context().frames.crossThreadWake());
}

void SandboxAdOverlay::start() {
    if (instance != this) return;
    if (closeButton) closeButton->onClick.addListener([this] { ClosePressed(); });
    if (skipButton) skipButton->onClick.addListener([this] { SkipPressed(); });
    if (wn::SceneObject* p = adPanel.get()) p->setActive(false);
    if (wn::SceneObject* b = bannerPanel.get()) b->setActive(false);
}

void SandboxAdOverlay::onDestroy() {
    if (instance != this) return;
    // The wake is cleared first, so later changes on the screen no longer wake the loop. An ad
    // still up then ends as Failed, so its done callback still gets an answer.
    screen_->setWake({});
    if (current_) end(SandboxAdOutcome::Failed);
    BannerState::setShowing(false);
    instance = nullptr;
}

double SandboxAdOverlay::elapsed() const {
    return time().unscaledTime - startedAt_;
}

void SandboxAdOverlay::update() {
    // A show taken here goes straight on to the block below, so its countdown and buttons are set
    // in the same update.
    if (!current_) {
        if (std::optional<SandboxAdShow> next = screen_->takeNext()) begin(std::move(*next));
    }
    if (current_) {
        const double t = elapsed();
        const SandboxAdKind kind = current_->kind;
        if (countdownText) countdownText->object().setActive(kind != SandboxAdKind::Interstitial);
        if (kind == SandboxAdKind::Interstitial) {
            if (closeButton) closeButton->object().setActive(t >= closeAfterSeconds);
        } else {
            // For a 15 s video at t = 5.2, left is 9.8, so the text reads 10 and Skip is shown; at
            // t = 15 Skip goes and Close appears. A video of 5 s or less never offers Skip.
            const double left = current_->creative.seconds - t;
            const bool over = left <= 0;
            if (countdownText)
                countdownText->setText(over ? (kind == SandboxAdKind::Rewarded ? "Reward earned" : "")
                                            : std::to_string(int(std::ceil(left))));
            if (skipButton) skipButton->object().setActive(!over && t >= skipAfterSeconds);
            if (closeButton) closeButton->object().setActive(over);
        }
    }
    // The stored revision starts at the largest 64-bit value and the screen's at 0, so the first
    // update refreshes even when no banner was set.
    if (screen_->bannerRevision() != bannerRevision_) refreshBanner();
}

void SandboxAdOverlay::begin(SandboxAdShow show) {
    current_ = std::move(show);
    startedAt_ = time().unscaledTime;
    const AdCreative& c = current_->creative;
    if (badgeText) badgeText->setText("Test ad");
    if (sourceText) sourceText->setText(current_->source);
    if (headlineText) headlineText->setText(c.headline);
    if (bodyText) bodyText->setText(c.body);
    if (adBackground) {
        adBackground->color = colorOf(c.color);
        adBackground->gradientBottom = colorOf(c.color, 0.55f);
    }
    if (closeButton) closeButton->object().setActive(false);
    if (skipButton) skipButton->object().setActive(false);
    if (wn::SceneObject* p = adPanel.get()) p->setActive(true);
    wn::log::info("SandboxAdOverlay: showing test ad " + c.id + " (" + current_->source + ")");
}

void SandboxAdOverlay::end(SandboxAdOutcome outcome) {
    if (!current_) return;
    // The show is moved out and the screen freed before done runs, so a callback can present
    // another ad without being refused, and a repeated press finds nothing to end.
    SandboxAdShow show = std::move(*current_);
    current_.reset();
    if (wn::SceneObject* p = adPanel.get()) p->setActive(false);
    screen_->finish();
    context().frames.requestFrame();
    if (show.done) show.done(outcome);
}

// Scripts can call the controls directly, so the time limits are checked here again and an early
// press does nothing.
void SandboxAdOverlay::ClosePressed() {
    if (!current_) return;
    if (current_->kind == SandboxAdKind::Interstitial) {
        if (elapsed() >= closeAfterSeconds) end(SandboxAdOutcome::Closed);
    } else if (elapsed() >= current_->creative.seconds) {
        end(SandboxAdOutcome::Completed);
    }
}

void SandboxAdOverlay::SkipPressed() {
    if (!current_ || current_->kind == SandboxAdKind::Interstitial) return;
    const double t = elapsed();
    if (t >= skipAfterSeconds && t < current_->creative.seconds) end(SandboxAdOutcome::Skipped);
}

void SandboxAdOverlay::refreshBanner() {
    // The revision is read before the banner. A change landing between the two calls is then drawn
    // at the next update at the latest; in the other order it could be missed.
    bannerRevision_ = screen_->bannerRevision();
    std::optional<SandboxAdScreen::Banner> b = screen_->visibleBanner();
    if (b) {
        if (bannerText) bannerText->setText("Test ad  \xc2\xb7  " + b->creative.headline);
        if (bannerBackground) {
            bannerBackground->color = colorOf(b->creative.color);
            bannerBackground->gradientBottom = colorOf(b->creative.color, 0.7f);
        }
    }
    if (wn::SceneObject* p = bannerPanel.get()) p->setActive(b.has_value());
    BannerState::setShowing(b.has_value());
    context().frames.requestFrame();
}
