/*
 * Loads a scene in the background while a bar fills, shared between one coroutine and the
 * per-frame update. load_scene clears the start flag and launches load(), which sleeps until the
 * animation event sets the flag, then begins the load with the scene switch held back. update
 * moves the bar from the load's progress, and load() waits on that bar before it allows the
 * switch. A load that cannot start, or ends without switching, goes to fail, which removes the
 * overlay.
 */
#include "game/shell/Async_load_scene.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/SharedPreferences.h"

#include <algorithm>

Async_load_scene* Async_load_scene::instance = nullptr;

void Async_load_scene::awake() {
    instance = this;
}

void Async_load_scene::onDestroy() {
    // A newer loader may have registered itself before this one is destroyed; its pointer must
    // survive.
    if (instance == this) instance = nullptr;
}

void Async_load_scene::load_scene(const std::string& sceneName) {
    SceneName = sceneName;
    startLoading = false;
    if (wn::Animator* a = getComponent<wn::Animator>()) a->setEnabled(true);
    object().setActive(true);
    startRoutine(load(), "load");
}

wn::Routine Async_load_scene::load() {
    wn::log::info("Async_load_scene: loading " + SceneName);
    co_await wn::waitUntil([this] { return startLoading; });
    if (LoadingBar) LoadingBar->setFillAmount(0);
    co_await wn::waitSeconds(0.1);
    // Read after both waits, and it decides what is loaded: SceneName only feeds the log line
    // above.
    std::string name = context().prefs->getString(SharedPreferences::LeveltoLoad, "");
    std::string why;
    async = context().scenes ? context().scenes->loadSceneAsync(name, &why) : nullptr;
    if (!async) {
        fail(why.empty() ? std::string("no scene manager") : why);
        co_return;
    }
    async->allowSceneActivation = false;
    // With no bar this wait ends at once, since nothing would ever reach 0.9.
    co_await wn::waitUntil(
        [this] { return async->isDone() || !LoadingBar || LoadingBar->fillAmount() >= 0.9f; });
    if (async->isDone()) {
        // Finished without switching: the location's builder refused it (its
        // story file is missing or broken; the builder logged why).
        fail("'" + name + "' did not load");
        co_return;
    }
    if (wn::Animator* a = getComponent<wn::Animator>()) a->setEnabled(false);
    async->allowSceneActivation = true;
}

void Async_load_scene::fail(const std::string& why) {
    // No such location in this build: the player is put back on the map
    // rather than left on a bar that never fills.
    wn::log::error("Can't load scene: " + why);
    failed_ = true;
    if (overlay) overlay->destroy();
}

void Async_load_scene::update() {
    // Progress is added every frame, not copied: a steady 0.25 fills the bar in four frames, and
    // the fourth passes the 0.9 that load() waits for.
    if (LoadingBar && async && !async->isDone() && LoadingBar->fillAmount() != 1.0f)
        LoadingBar->setFillAmount(std::min(1.0f, LoadingBar->fillAmount() + async->progress()));
}

void Async_load_scene::onAnimationEvent(std::string_view name) {
    if (name == kStartEvent) SetStartTrue();
}
