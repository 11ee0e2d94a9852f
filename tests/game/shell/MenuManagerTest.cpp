/*
 * Builds one canvas with two full menus, two plain popups, a message popup and a loading cover,
 * then drives MenuManager and checks which objects are active, which animator state they show and
 * whether the popup lock is held. SetUp runs one frame after loading, so a test begins with the
 * first menu already opened by the manager. Closing takes time, so tests that depend on it step
 * the engine to just before a deadline and then just past it.
 */
#include "ShellFixture.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuAnimations.h"
#include "game/shell/MenuManager.h"

namespace {

// Returns the object switched off, so a menu or popup that is later found active was turned on by
// the code under test. The animator sits on the menu object itself, while the loading cover built
// in SetUp has it on the AnimationHolder child.
wn::SceneObject& addMenu(wn::SceneObject& parent, const std::string& name, bool popup) {
    auto& o = parent.addChild(name, true);
    o.addChild("AnimationHolder", true);
    o.addComponent<wn::Animator>(popup ? MenuAnimations::popup() : MenuAnimations::menu());
    o.addComponent<Menu>();
    o.setActive(false);
    return o;
}

// These pointers refer to objects made by the scene builder and own nothing, so they are usable
// only while the "Screen" scene stays loaded.
struct Screen {
    MenuManager* manager = nullptr;
    wn::SceneObject *main = nullptr, *levels = nullptr, *pause = nullptr, *shop = nullptr;
};

struct MenuManagerTest : ShellFixture {
    Screen screen;
    void SetUp() override {
        ShellFixture::SetUp();
        load("Screen", [this](wn::Scene& s) {
            auto& canvas = s.createObject("Canvas", true);
            canvas.addComponent<wn::Canvas>();
            auto& mm = canvas.addComponent<MenuManager>();
            screen.manager = &mm;
            auto& menus = canvas.addChild("Menus", true);
            screen.main = &addMenu(menus, "Main", false);
            screen.levels = &addMenu(menus, "Levels", false);
            auto& popups = canvas.addChild("PopUps", true);
            screen.pause = &addMenu(popups, "Pause", true);
            screen.shop = &addMenu(popups, "Shop", true);
            // The object names from here down form the path that the message test looks up with
            // findPath, so renaming a level here breaks that lookup.
            auto& msg = addMenu(popups, "PopUpMessage", true);
            auto& body = msg.find("AnimationHolder")->addChild("Body", true);
            body.addChild("HeaderHolder", true).addChild("TextHeader", true).addComponent<wn::Text>();
            body.addChild("ContentHolder", true)
                .addChild("TextBG", true)
                .addChild("TextMessage", true)
                .addComponent<wn::Text>();
            auto& loading = canvas.addChild("LoadingMenu", true);
            loading.addChild("AnimationHolder", true)
                .addComponent<wn::Animator>(MenuAnimations::loadingCover());
            loading.setActive(false);
            // Must be set inside the builder, before the first frame runs, because that is when
            // the manager shows its first menu.
            mm.currentMenu = screen.main->getComponent<Menu>();
        });
        frames(1);
    }
};

TEST_F(MenuManagerTest, StartShowsTheFirstMenu) {
    EXPECT_EQ(MenuManager::Instance, screen.manager);
    EXPECT_TRUE(screen.main->activeSelf());
    frames(2);
    EXPECT_EQ(screen.main->getComponent<wn::Animator>()->currentStateName(), "Open");
}

// The old menu stops being open at once but stays active while it closes. 0.30 s is 18 frames and
// the further 0.06 s rounds up to 4, so the switch-off has to fall between 0.30 and about 0.37 s.
TEST_F(MenuManagerTest, SwitchingMenusClosesThePreviousAfterItsDelay) {
    wn::log::Capture cap;
    screen.manager->ShowMenu(screen.levels);
    EXPECT_TRUE(cap.contains("first disable current popup"));
    EXPECT_TRUE(screen.levels->activeSelf());
    EXPECT_TRUE(screen.main->activeSelf()); // still closing
    EXPECT_FALSE(screen.main->getComponent<Menu>()->IsOpen());
    seconds(0.30);
    EXPECT_TRUE(screen.main->activeSelf());
    seconds(0.06);
    EXPECT_FALSE(screen.main->activeSelf());
    EXPECT_EQ(screen.manager->currentMenu, screen.levels->getComponent<Menu>());
}

// Asking for the menu that is already current must not schedule its own switch-off; half a second
// is longer than the closing delay, so a wrongly started close would show up here.
TEST_F(MenuManagerTest, ShowingTheCurrentMenuAgainReopensItWithoutClosing) {
    wn::log::Capture cap;
    screen.manager->ShowMenu(screen.main);
    EXPECT_FALSE(cap.contains("first disable current popup"));
    seconds(0.5);
    EXPECT_TRUE(screen.main->activeSelf());
    EXPECT_TRUE(screen.main->getComponent<Menu>()->IsOpen());
}

// While pause holds the lock, a request for shop is dropped and pause remains the current popup.
// Setting isOrb lets exactly one further popup through, since opening it resets the flag.
TEST_F(MenuManagerTest, OnlyOnePopupAtATimeUnlessOrbIsSet) {
    screen.manager->ShowPopUpMenu(screen.pause);
    screen.manager->ShowPopUpMenu(screen.shop);
    EXPECT_TRUE(screen.pause->activeSelf());
    EXPECT_FALSE(screen.shop->activeSelf());
    EXPECT_EQ(screen.manager->currentPopUpMenu, screen.pause->getComponent<Menu>());
    screen.manager->isOrb = true;
    screen.manager->ShowPopUpMenu(screen.shop);
    EXPECT_TRUE(screen.shop->activeSelf());
    EXPECT_FALSE(screen.manager->isOrb); // cleared by the opening
}

// The lock outlives the close request: it is still held after 45 frames (0.75 s) and gone after 51
// (0.85 s). The request for shop made in between is dropped, not queued, which is why shop has to
// be asked for again at the end.
TEST_F(MenuManagerTest, AClosingPopupStillCountsAsOpenForPointEightSeconds) {
    screen.manager->ShowPopUpMenu(screen.pause);
    frames(1);
    screen.manager->ClosePopUpMenu(screen.pause);
    seconds(0.75);
    EXPECT_TRUE(screen.manager->popupOpened);
    screen.manager->ShowPopUpMenu(screen.shop); // refused while closing
    EXPECT_FALSE(screen.shop->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(screen.manager->popupOpened);
    EXPECT_FALSE(screen.pause->activeSelf());
    EXPECT_EQ(screen.manager->currentPopUpMenu, nullptr);
    screen.manager->ShowPopUpMenu(screen.shop);
    EXPECT_TRUE(screen.shop->activeSelf());
}

// The lock and currentPopUpMenu are cleared whichever popup is passed in, but only the object that
// was passed is closed. Pause therefore stays visible although the manager no longer counts it as
// open.
TEST_F(MenuManagerTest, ClosingAPopupThatIsNotCurrentStillClearsTheLock) {
    screen.manager->ShowPopUpMenu(screen.pause);
    screen.manager->ClosePopUpMenu(screen.shop);
    seconds(0.85);
    EXPECT_FALSE(screen.manager->popupOpened);
    EXPECT_EQ(screen.manager->currentPopUpMenu, nullptr);
    EXPECT_TRUE(screen.pause->activeSelf());
}

TEST_F(MenuManagerTest, LoadSceneLogsBothFailures) {
    wn::log::Capture cap;
    screen.manager->LoadScene("");
    EXPECT_TRUE(cap.contains("Can't load scene: Level name to set"));
    screen.manager->LoadScene("Nowhere");
    EXPECT_TRUE(cap.contains("Can't load scene: "));
    // The scene name is what tells this second message from the one logged for the empty name, as
    // both are in the same capture.
    EXPECT_TRUE(cap.contains("Nowhere"));
    // One frame gives a scene change the chance to happen, so the name check below shows that
    // neither call led to one.
    frames(1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Screen");
}

TEST_F(MenuManagerTest, MessagePopupSetsBothTextsAndOpens) {
    screen.manager->ShowPopUpMessage("Get More Hints", "Not enough coins");
    wn::Scene& s = *engine.scenes().activeScene();
    auto* header = s.findPath("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader");
    auto* body =
        s.findPath("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage");
    EXPECT_EQ(header->getComponent<wn::Text>()->text, "Get More Hints");
    EXPECT_EQ(body->getComponent<wn::Text>()->text, "Not enough coins");
    EXPECT_TRUE(s.findPath("Canvas/PopUps/PopUpMessage")->activeSelf());
}

TEST_F(MenuManagerTest, StartLoadingShowsTheCoverArriving) {
    screen.manager->StartLoading();
    wn::Scene& s = *engine.scenes().activeScene();
    EXPECT_TRUE(s.findPath("Canvas/LoadingMenu")->activeSelf());
    EXPECT_EQ(
        s.findPath("Canvas/LoadingMenu/AnimationHolder")->getComponent<wn::Animator>()->currentStateName(),
        "Arriving");
}

// No frame is stepped between the switch-off and the check, so the menu has to turn itself back on
// within the setActive(false) call.
TEST_F(MenuManagerTest, AnIsGPMenuComesBackWhenSwitchedOff) {
    screen.levels->getComponent<Menu>()->isGP = true;
    screen.levels->setActive(true);
    screen.levels->setActive(false);
    EXPECT_TRUE(screen.levels->activeSelf());
}

} // namespace
