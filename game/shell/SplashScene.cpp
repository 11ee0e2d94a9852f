#include "game/shell/SplashScene.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/core/Keys.h"

void SplashScene::start() {
    sceneToLoad = "Level";
    if (wn::PreferenceStore* p = context().prefs) {
        appStartedNumber = p->hasKey(Keys::appStartedNumber) ? p->getInt(Keys::appStartedNumber) + 1 : 1;
        p->setInt(Keys::appStartedNumber, appStartedNumber);
    }
    startRoutine(load(), "load");
}

wn::Routine SplashScene::load() {
    co_await wn::waitUntil([this] { return startLoading; });
    if (LoadingBar) LoadingBar->setFillAmount(0);
    co_await wn::waitSeconds(0.1);
    std::string why;
    async = context().scenes ? context().scenes->loadSceneAsync(sceneToLoad, &why) : nullptr;
    if (!async) {
        wn::log::error("Can't load scene: " + (why.empty() ? std::string("no scene manager") : why));
        co_return;
    }
    async->allowSceneActivation = false;
    co_await wn::waitUntil([this] { return !LoadingBar || LoadingBar->fillAmount() >= 0.9f; });
    async->allowSceneActivation = true;
}

void SplashScene::update() {
    // The bar gains the load's progress every frame (at most 0.9 while the
    // switch is held back), so it fills within a few frames of the load.
    if (LoadingBar && async && !async->isDone() && LoadingBar->fillAmount() != 1.0f)
        LoadingBar->setFillAmount(LoadingBar->fillAmount() + async->progress());
}

void SplashScene::onAnimationEvent(std::string_view name) {
    if (name == kStartEvent) SetStartTrue();
}
