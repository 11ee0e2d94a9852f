/*
 * Builds a small screen that exercises the engine: letter tiles, a press counter with a burst of
 * sparks, a popup and a sound toggle. SampleScene::build creates the tree and fills in the
 * pointers of a SampleScreen component, which then handles presses, music and the back key. The
 * popup opens and closes through MenuManager::Instance, which the button callbacks use unchecked,
 * so the manager on the root must exist whenever they can be pressed.
 */
#include "game/scenes/SampleScene.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/ShellObjects.h"
#include "game/scenes/UiKit.h"
#include "game/shell/AudioController.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuAnimations.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SoundManager.h"

#include <string>

using namespace wn;
using namespace UiKit;

namespace {

// Counts presses (kept in the store, so scripts can check them) and closes the
// popup on the back key.
class SampleScreen : public Component {
  public:
    // build() fills these in after adding the component. counter and sparkle may stay null, but
    // popup must be set before the back key is handled.
    Text* counter = nullptr;
    ParticleSystem* sparkle = nullptr;
    SceneObject* popup = nullptr;
    SceneObject* soundOff = nullptr;

    // The label is built with a zero, so the stored count has to be shown here, as it may come
    // from an earlier run. Music is optional: without an AudioController the screen stays silent.
    void start() override {
        refresh();
        SoundManager::ShowMarkerState(soundOff);
        if (AudioController::Instance) AudioController::Instance->PlayBgMusic(SoundsNames::Sound::MainMenu);
    }
    void update() override {
        // The popup's own active flag is tested so that the back key does nothing while it is
        // closed.
        if (context().input->backPressedThisFrame() && MenuManager::Instance && popup->activeSelf())
            MenuManager::Instance->ClosePopUpMenu(popup);
    }
    // The new count goes into the store before refresh(), which reads it back from there; no copy
    // is kept in the component.
    void press() {
        PreferenceStore& p = *context().prefs;
        p.setInt("SampleTaps", p.getInt("SampleTaps") + 1);
        refresh();
        if (sparkle) sparkle->emit(40);
        if (AudioController::Instance)
            AudioController::Instance->PlaySfxSound(SoundsNames::Sound::wordSolved);
    }
    void refresh() {
        if (counter) counter->setText("Taps: " + std::to_string(context().prefs->getInt("SampleTaps")));
    }
};

void letterTile(SceneObject& row, const std::string& letter, float x) {
    SceneObject& t = rect(row, "Tile" + letter, {x, 0}, {150, 150});
    Image& img = panel(t, Palette::cream, Palette::creamShade, 34, true);
    img.border = Image::Border{Palette::white, 5};
    label(fill(t, "Letter"), letter, 92, Palette::ink);
}

} // namespace

void SampleScene::build(Scene& scene) {
    ShellObjects::build(scene);

    SceneObject& root = canvas(scene);
    SceneObject& bg = fill(root, "Background");
    panel(bg, Palette::skyTop, Palette::skyBottom, 0, false).raycastTarget = false;

    MenuManager& mm = root.addComponent<MenuManager>();
    SceneObject& menus = fill(root, "Menus");
    SceneObject& main = fill(menus, "Main");
    main.addComponent<Animator>(MenuAnimations::menu());
    mm.currentMenu = &main.addComponent<Menu>();

    label(rect(main, "Title", {0, -260}, {900, 200}, {0.5f, 1}), "Wordnest", 150, Palette::cream,
          TextAnchor::MiddleCenter, "lobster")
        .shadow = Text::Shadow{Color{0, 0, 0, 0.3f}, {0, -8}};
    label(rect(main, "Subtitle", {0, -390}, {900, 80}, {0.5f, 1}), "Engine sample screen", 48,
          Palette::creamShade);

    SceneObject& row = rect(main, "Tiles", {0, 180}, {720, 160});
    const char* letters[] = {"N", "E", "S", "T"};
    // Four tiles 150 wide land at x -255, -85, 85 and 255, with gaps of 20, centred in the row.
    for (int i = 0; i < 4; ++i)
        letterTile(row, letters[i], -255.0f + 170.0f * float(i));

    SampleScreen& screen = main.addComponent<SampleScreen>();
    SceneObject& counter = rect(main, "Counter", {0, -40}, {700, 90});
    screen.counter = &label(counter, "Taps: 0", 56, Palette::cream);

    SceneObject& sparkle = rect(main, "Sparkle", {0, -260}, {10, 10});
    ParticleSystem& ps = sparkle.addComponent<ParticleSystem>();
    // Together with the zero rate below, this keeps the system quiet until press() emits its 40
    // sparks.
    ps.playOnEnable = false;
    // A burst of gold sparks in canvas units, falling back under a little gravity.
    ps.settings.rate = 0;
    ps.settings.looping = false;
    ps.settings.lifetimeMin = 0.5f;
    ps.settings.lifetimeMax = 0.9f;
    ps.settings.speedMin = 300;
    ps.settings.speedMax = 700;
    ps.settings.coneDeg = 180;
    // Gravity turns the sparks around within their lifetime: one flying straight up at 300 peaks
    // after about 0.33 seconds, one at 700 after about 0.78, against a longest life of 0.9.
    ps.settings.gravity = {0, -900};
    ps.settings.sizeStart = 36;
    ps.settings.sizeEnd = 4;
    ps.settings.colorStart = Palette::gold;
    // Ending on a transparent colour lets the sparks fade out instead of vanishing abruptly.
    ps.settings.colorEnd = Palette::coral.withAlpha(0);
    screen.sparkle = &ps;

    SceneObject& popups = fill(root, "PopUps");
    SceneObject& info = popup(popups, "Info", {860, 620});
    screen.popup = &info;
    SceneObject& card = *info.find("AnimationHolder");
    label(rect(card, "Header", {0, 200}, {760, 110}), "Hello!", 76, Palette::coralDark,
          TextAnchor::MiddleCenter, "lobster");
    label(rect(card, "Body", {0, 40}, {740, 200}),
          "This is the engine's popup: it scales in, dims the screen, and closes after its animation.", 40,
          Palette::ink);
    // info refers to an object held by the scene tree, not to a local of build(), so the captured
    // reference still works after build() returns.
    button(card, "Close", "Close", {0, -210}, {360, 120}, Palette::teal, Palette::tealDark,
           [&info] { MenuManager::Instance->ClosePopUpMenu(&info); });

    button(main, "OpenPopup", "Open popup", {0, -300}, {560, 140}, Palette::coral, Palette::coralDark,
           [&info] { MenuManager::Instance->ShowPopUpMenu(&info); });
    button(main, "Press", "Press me", {0, -470}, {560, 140}, Palette::teal, Palette::tealDark,
           [&screen] { screen.press(); });

    SceneObject& toggle = rect(main, "SoundToggle", {-110, -110}, {130, 130}, {1, 1});
    Image& face = panel(toggle, Palette::cream, Palette::creamShade, 65, true);
    face.shape = Image::Shape::Circle;
    label(fill(toggle, "Icon"), "Sound", 34, Palette::ink);
    // The bar that strikes out the icon. The same object goes to SampleScreen, for the state at
    // start, and to the toggle's callback, for each change, so both act on one marker.
    SceneObject& off = rect(toggle, "SoundOff", {0, 0}, {120, 14});
    panel(off, Palette::coralDark, Palette::coralDark, 7, false).raycastTarget = false;
    off.transform().setLocalEulerAngles({0, 0, 45});
    screen.soundOff = &off;
    toggle.addComponent<Button>().onClick.addListener(
        [&toggle, &off] { SoundManager::ToggleSoundAndMusic(toggle.context(), &off); });
}
