/*
 * Passes shows and banners from the network threads to the overlay, with one mutex guarding all
 * state. A show moves from pending_ to showing_ in takeNext and leaves at finish; until then
 * present refuses others. Banner changes raise a revision that the overlay compares with its own.
 * Callbacks run outside the lock, so they may call back into the screen.
 */
#include "game/ads/SandboxAdScreen.h"

#include <algorithm>

void SandboxAdScreen::setWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void SandboxAdScreen::notify() {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        // Copying the callback lets setWake replace it on another thread while this call is still
        // running.
        wake = wake_;
    }
    if (wake) wake();
}

void SandboxAdScreen::present(SandboxAdShow show) {
    bool taken = false;
    {
        std::lock_guard lock(mutex_);
        if (!pending_ && !showing_) {
            pending_ = std::move(show);
            taken = true;
        }
    }
    if (taken) {
        notify();
        return;
    }
    // One advertisement at a time: the later one fails at once.
    if (show.done) show.done(SandboxAdOutcome::Failed);
}

std::optional<SandboxAdShow> SandboxAdScreen::takeNext() {
    std::lock_guard lock(mutex_);
    if (!pending_ || showing_) return std::nullopt;
    showing_ = true;
    std::optional<SandboxAdShow> s = std::move(pending_);
    // A moved-from optional still counts as holding a value, so without the reset the screen would
    // stay busy after finish.
    pending_.reset();
    return s;
}

void SandboxAdScreen::finish() {
    std::lock_guard lock(mutex_);
    showing_ = false;
}

bool SandboxAdScreen::busy() const {
    std::lock_guard lock(mutex_);
    return showing_ || pending_.has_value();
}

void SandboxAdScreen::setBanner(const std::string& owner, const AdCreative& creative) {
    {
        std::lock_guard lock(mutex_);
        // Setting a banner again moves its owner to the back, which makes it the newest: after
        // placement, unit, placement the order is unit, placement, and placement is drawn.
        std::erase_if(banners_, [&](const Slot& s) { return s.owner == owner; });
        banners_.push_back({owner, creative, true});
        ++bannerRevision_;
    }
    notify();
}

void SandboxAdScreen::hideBanner(const std::string& owner) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        for (Slot& s : banners_)
            if (s.owner == owner && s.visible) {
                s.visible = false;
                changed = true;
            }
        if (changed) ++bannerRevision_;
    }
    if (changed) notify();
}

void SandboxAdScreen::removeBanner(const std::string& owner) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = std::erase_if(banners_, [&](const Slot& s) { return s.owner == owner; }) > 0;
        if (changed) ++bannerRevision_;
    }
    if (changed) notify();
}

std::optional<SandboxAdScreen::Banner> SandboxAdScreen::visibleBanner() const {
    std::lock_guard lock(mutex_);
    // Searches from the newest back, so hiding the newest banner uncovers an older one that is
    // still visible.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (it->visible) return Banner{it->owner, it->creative};
    return std::nullopt;
}

std::uint64_t SandboxAdScreen::bannerRevision() const {
    std::lock_guard lock(mutex_);
    return bannerRevision_;
}
