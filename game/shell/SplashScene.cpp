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
    if (!context().scenes) {
        wn::log::error("Can't load scene '" + sceneToLoad + "': no scene manager");
        co_return;
    }
    std::string why;
    async = context().scenes->loadSceneAsync(sceneToLoad, &why);
    if (async) {
        async->allowSceneActivation = false;
        co_await wn::waitUntil(
            [this] { return async->isDone() || !LoadingBar || LoadingBar->fillAmount() >= 0.9f; });
        if (!async->isDone()) {
            async->allowSceneActivation = true;
            co_return;
        }
        // Finished without switching: the level's builder refused it.
        why = async->error().empty() ? "'" + sceneToLoad + "' did not load" : async->error();
    }
    // The bar would never fill: send the player back where they came from. A
    // refused switch leaves this screen running, so we are still here a frame
    // later and fall back to the menu.
    if (leaveFor(why)) {
        co_await wn::nextFrame();
        wn::log::warning("SplashScene: the scene to return to did not load either; going to Menu");
    }
    if (!context().scenes->loadScene("Menu")) wn::log::error("SplashScene: no Menu scene to return to");
}

bool SplashScene::leaveFor(const std::string& why) {
    const std::string home =
        context().prefs ? context().prefs->getString(Keys::Home_Save_Scene, "") : std::string();
    wn::log::error("Can't load scene '" + sceneToLoad + "': " + why + "; returning to " +
                   (home.empty() ? std::string("Menu") : home));
    if (home.empty() || home == "Menu") return false;
    if (context().scenes->loadScene(home)) return true;
    wn::log::warning("SplashScene: '" + home + "' is not available; going to Menu");
    return false;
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
