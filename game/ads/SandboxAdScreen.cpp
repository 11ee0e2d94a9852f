#include "game/ads/SandboxAdScreen.h"

#include <algorithm>

void SandboxAdScreen::present(SandboxAdShow show) {
    std::function<void(SandboxAdOutcome)> refuse;
    {
        std::lock_guard lock(mutex_);
        if (!pending_ && !showing_) {
            pending_ = std::move(show);
            return;
        }
        refuse = std::move(show.done);
    }
    if (refuse) refuse(SandboxAdOutcome::Failed);
}

std::optional<SandboxAdShow> SandboxAdScreen::takeNext() {
    std::lock_guard lock(mutex_);
    if (!pending_ || showing_) return std::nullopt;
    showing_ = true;
    std::optional<SandboxAdShow> s = std::move(pending_);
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
    std::lock_guard lock(mutex_);
    std::erase_if(banners_, [&](const Slot& s) { return s.owner == owner; });
    banners_.push_back({owner, creative, true});
    ++bannerRevision_;
}

void SandboxAdScreen::hideBanner(const std::string& owner) {
    std::lock_guard lock(mutex_);
    for (Slot& s : banners_)
        if (s.owner == owner && s.visible) {
            s.visible = false;
            ++bannerRevision_;
        }
}

void SandboxAdScreen::removeBanner(const std::string& owner) {
    std::lock_guard lock(mutex_);
    if (std::erase_if(banners_, [&](const Slot& s) { return s.owner == owner; })) ++bannerRevision_;
}

std::optional<SandboxAdScreen::Banner> SandboxAdScreen::visibleBanner() const {
    std::lock_guard lock(mutex_);
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (it->visible) return Banner{it->owner, it->creative};
    return std::nullopt;
}

std::uint64_t SandboxAdScreen::bannerRevision() const {
    std::lock_guard lock(mutex_);
    return bannerRevision_;
}
