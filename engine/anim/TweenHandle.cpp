/*
 * Looks the tween up by id on every call instead of keeping a pointer, so a handle may outlive its
 * tween, though not the TweenSystem it points to.
 */
#include "engine/anim/TweenHandle.h"

#include "engine/anim/TweenSystem.h"

namespace wn {

bool TweenHandle::isActive() const {
    return system_ && system_->find(id_) != nullptr;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    // Ignored once the start value has been read.
    if (auto* t = system_ ? system_->find(id_) : nullptr; t && !t->started) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* t = system_ ? system_->find(id_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::setUnscaledTime(bool unscaled) {
    if (auto* t = system_ ? system_->find(id_) : nullptr) t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (auto* t = system_ ? system_->find(id_) : nullptr) t->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::kill(bool complete) {
    auto* t = system_ ? system_->find(id_) : nullptr;
    if (!t) return;
    bool wasBusy = system_->busy_;
    // While busy_ is set, a completion callback that kills or starts tweens can't trigger a sweep
    // that frees *t; the outermost call sweeps.
    system_->busy_ = true;
    if (complete)
        system_->complete(*t);
    else
        t->ended = true;
    system_->busy_ = wasBusy;
    if (!wasBusy) system_->sweep();
}

} // namespace wn
