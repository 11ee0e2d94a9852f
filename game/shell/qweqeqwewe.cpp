/*
 * Passes one named animation event on to the splash controller; other names are ignored.
 */
#include "game/shell/qweqeqwewe.h"

#include "game/shell/SplashScene.h"

void qweqeqwewe::SetLOad() {
    if (splash) splash->SetStartTrue();
}

void qweqeqwewe::onAnimationEvent(std::string_view name) {
    if (name == kEvent) SetLOad();
}
