/*
 * Plays a one-time loading count on a button, which stays uninteractable until the count reaches
 * 100; later enables go straight to the ready state.
 */
#include "game/shell/animnew.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

void animnew::onEnable() {
    if (!btn) return;
    if (did) {
        btn->transform().setLocalScale({1, 1, 1});
        ready();
        return;
    }
    // Set before the routine starts, so the count is started only once per component.
    did = true;
    if (auto* b = btn->getComponent<wn::Button>()) b->interactable = false;
    btn->transform().setLocalScale({0.5f, 1, 1});
    startRoutine(counter(), "counter");
}

wn::Routine animnew::counter() {
    int n = 50;
    if (LoadnTxt) LoadnTxt->setText(std::to_string(n) + "%");
    while (n < 100) {
        co_await wn::waitSeconds(stepSeconds);
        ++n;
        wn::Vec3 s = btn->transform().localScale();
        // Fifty steps of 0.01 widen the button from 0.5 to about 1 while n goes from 50 to 100.
        btn->transform().setLocalScale({s.x + 0.01f, s.y, s.z});
        if (LoadnTxt) LoadnTxt->setText(std::to_string(n) + "%");
    }
    ready();
}

void animnew::ready() {
    if (LoadnTxt) LoadnTxt->setText(readyText);
    if (auto* b = btn->getComponent<wn::Button>()) b->interactable = true;
}
