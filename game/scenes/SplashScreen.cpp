/*
 * Builds the splash scene: the shell objects, the level parser and the global variables come
 * first, then a canvas with the background, the logo and the loading bar. SplashScene gets the
 * bar, and the relay on the logo gets SplashScene. The logo's animator plays the intro, whose
 * closing event is meant for that relay.
 */
#include "game/scenes/SplashScreen.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelsParser.h"
#include "game/play/GlobalVariables.h"
#include "game/scenes/ShellObjects.h"
#include "game/scenes/UiKit.h"
#include "game/shell/SplashScene.h"
#include "game/shell/qweqeqwewe.h"

using namespace wn;
using namespace UiKit;

namespace {

// The logo grows in; at its end the logo's relay lets the load begin.
std::shared_ptr<const AnimatorController> introController() {
    auto c = std::make_shared<AnimatorController>("SplashIntro");
    AnimationClip intro("Intro", 0.6f);
    intro.addTrack("", AnimatedProperty::ScaleUniform)
        .key(0, 0.6f)
        .key(0.4f, 1.06f, Interpolation::EaseInOut)
        .key(0.6f, 1, Interpolation::EaseInOut);
    // The event sits at 0.6 s, the time of the last key, so it comes once the logo has overshot to
    // 1.06 and settled at scale 1.
    intro.addEvent(0.6f, qweqeqwewe::kEvent);
    AnimationClip idle("Idle", 1.0f, true);
    c->addState("Intro", std::move(intro));
    c->addState("Idle", std::move(idle));
    c->addTransition("Intro", "Idle").exitAt(1.0f);
    return c;
}

} // namespace

void SplashScreen::build(Scene& scene) {
    ShellObjects::build(scene);
    scene.createObject("LevelsParser").addComponent<LevelsParser>();
    scene.createObject("GlobalVariables").addComponent<GlobalVariables>();

    SceneObject& root = canvas(scene);
    panel(fill(root, "Background"), Palette::skyTop, Palette::skyBottom, 0, false).raycastTarget = false;
    SceneObject& screen = fill(root, "Splash");
    SplashScene& splash = screen.addComponent<SplashScene>();

    // Title and tagline share this parent, so scaling the one object moves both together.
    SceneObject& logo = rect(screen, "Logo", {0, 180}, {1000, 420});
    label(rect(logo, "Title", {0, 50}, {1000, 240}), "Wordnest", 190, Palette::cream,
          TextAnchor::MiddleCenter, "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -9}};
    label(rect(logo, "Tagline", {0, -110}, {900, 70}), "Getting your letters ready", 46, Palette::creamShade,
          TextAnchor::MiddleCenter, "Quicksand-Medium");

    Image& bar = loadingBar(screen, {0, -260});
    splash.LoadingBar = &bar;

    // The relay sits on the same object as the animator and has its target set before the animator
    // is added.
    logo.addComponent<qweqeqwewe>().splash = &splash;
    logo.addComponent<Animator>(introController());
}
