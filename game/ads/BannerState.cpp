/*
 * Holds one shared banner flag and tells the registered listeners when its value changes.
 */
#include "game/ads/BannerState.h"

#include <algorithm>

bool BannerState::showing_ = false;
int BannerState::nextId_ = 1;
std::vector<BannerState::Entry> BannerState::listeners_;

void BannerState::setShowing(bool on) {
    if (on == showing_) return;
    // Set before the calls, so a listener that asks showing() gets the new value.
    showing_ = on;
    // A copy: a listener may unlisten while being told.
    std::vector<Entry> copy = listeners_;
    for (const Entry& e : copy)
        e.fn(on);
}

int BannerState::listen(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void BannerState::unlisten(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}
