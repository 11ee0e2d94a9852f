/*
 * Assembles a screen from UI parts in one pass: a gradient background, title, framed picture and
 * caption first, then a holder object with the components that act. The counter component is
 * handed the play button and that button's label, while the two buttons call into IntroLoading and
 * ScreenChanger when tapped.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/ShellObjects.h"
#include "game/scenes/UiKit.h"
#include "game/shell/IntroLoading.h"
#include "game/shell/ScreenChanger.h"
#include "game/shell/animnew.h"

using namespace wn;
using namespace UiKit;

void LoadingScene::build(Scene& scene) {
    ShellObjects::build(scene);
    MenuArt::define(scene.context().textures);
    SceneObject& root = canvas(scene);
    panel(fill(root, "Background"), Palette::skyTop, Palette::skyBottom, 0, false).raycastTarget = false;
    label(rect(root, "Title", {0, 620}, {1000, 220}), "Wordnest", 180, Palette::cream,
          TextAnchor::MiddleCenter, "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -9}};
    SceneObject& frame = rect(root, "Picture", {0, 100}, {700, 700});
    panel(frame, Palette::white, Palette::white, 56, true).raycastTarget = false;
    SceneObject& pic = rect(frame, "Art", {0, 0}, {680, 680});
    // Clips the art to its 680-unit square; inside the 700-unit frame that leaves a white rim of
    // 10 units on each side.
    pic.addComponent<RectMask2D>();
    Image& img = pic.addComponent<Image>();
    img.setSprite(MenuArt::storyTexture(4));
    img.raycastTarget = false;
    label(rect(root, "Line", {0, -330}, {900, 70}), "Your next level is on its way", 46, Palette::creamShade,
          TextAnchor::MiddleCenter, "Quicksand-Medium");

    SceneObject& holder = root.addChild("Loading");
    // The button callbacks keep references to the components on this holder, so it has to live as
    // long as the buttons do.
    IntroLoading& intro = holder.addComponent<IntroLoading>();
    ScreenChanger& changer = holder.addComponent<ScreenChanger>();
    Button& play = button(root, "PlayButton", "50%", {0, -520}, {560, 170}, Palette::coral,
                          Palette::coralDark, [&intro] { intro.LoadSpashScreen(); });
    // Relies on button() naming its text child "Label"; the lookup is dereferenced unchecked, so a
    // rename there breaks this line.
    Text& text = *play.object().find("Label")->getComponent<Text>();
    text.font = "lobster";
    animnew& counter = holder.addComponent<animnew>();
    counter.btn = &play.object();
    counter.LoadnTxt = &text;
    button(root, "HomeButton", "Home", {0, -720}, {360, 120}, Palette::teal, Palette::tealDark,
           [&changer] { changer.LoadScene(MenuScene::kName); });
}
