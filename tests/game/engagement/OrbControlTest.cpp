/*
 * Exercises the controller that counts game-overs and opens the rate popup, together with the
 * store button. Each test seeds the preferences, builds a screen, hands the popup over with
 * SetReferances and then calls DoGameoverOrb repeatedly. The count is kept in the store, while the
 * popup reference and the note that it was already shown belong to the controller, which outlives
 * the screens. The last test covers which links may be opened.
 */
#include "tests/game/shell/ShellFixture.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/core/SharedPreferences.h"
#include "game/engagement/AppstoreHandler.h"
#include "game/engagement/OrbControl.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuAnimations.h"
#include "game/shell/MenuManager.h"

#include <functional>
#include <vector>

namespace {

using SP = SharedPreferences;

// A screen with a popup stack and the rate prompt, plus the long-lived controller.
struct OrbControlTest : ShellFixture {
    wn::SceneObject* popup = nullptr;
    AppstoreHandler* storeButton = nullptr;

    // Loads a screen that brings its own OrbControl, as well as a popup with the animator and Menu
    // that MenuManager works with. Building again replaces popup and storeButton, so the new popup
    // must be handed over again.
    void build(const char* name = "GameOver") {
        load(name, [this](wn::Scene& s) {
            s.createObject("OrbControl").addComponent<OrbControl>();
            auto& canvas = s.createObject("Canvas", true);
            canvas.addComponent<wn::Canvas>();
            canvas.addComponent<MenuManager>();
            popup = &canvas.addChild("RateUs", true);
            popup->addChild("AnimationHolder", true);
            popup->addComponent<wn::Animator>(MenuAnimations::popup());
            popup->addComponent<Menu>();
            popup->setActive(false);
            storeButton = &canvas.addChild("StoreButton", true).addComponent<AppstoreHandler>();
        });
        frames(1);
    }
    // Goes through the static instance rather than the scene, because the live controller may come
    // from an earlier screen. Call build first, as the pointer is dereferenced directly.
    OrbControl& orb() { return *OrbControl::instance; }
    // Runs n game-overs; returns the 1-based ones that opened the prompt.
    std::vector<int> gameOvers(int n, std::vector<int>* stored = nullptr) {
        std::vector<int> opened;
        for (int i = 1; i <= n; ++i) {
            // Only a change from hidden to visible counts as opening, so a popup that stays up is
            // not reported again at later game-overs.
            bool before = popup->activeSelf();
            orb().DoGameoverOrb();
            if (!before && popup->activeSelf()) opened.push_back(i);
            // Collects the count after each game-over, with -1 standing for a key that was never
            // written.
            if (stored) stored->push_back(prefs().getInt(SP::comparableRateCounter, -1));
        }
        return opened;
    }
};

TEST_F(OrbControlTest, OpensOncePerRunWhenTheCountReachesTheThreshold) {
    prefs().setString(SP::canRate, "YES");
    prefs().setInt(SP::rateCounter, 3);
    build();
    orb().SetReferances(popup);
    std::vector<int> stored;
    EXPECT_EQ(gameOvers(7, &stored), std::vector<int>{3});
    // The count is raised before it is compared: the third game-over reaches 3, opens the popup
    // and resets to 0. Later ones count on to 4, past the threshold, without opening it a second
    // time.
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 0, 1, 2, 3, 4}));
    EXPECT_EQ(MenuManager::Instance->currentPopUpMenu, popup->getComponent<Menu>());
    EXPECT_TRUE(orb().alreadyshownRate);
}

TEST_F(OrbControlTest, WhenItStaysQuiet) {
    struct Case {
        const char* name;
        std::function<void(wn::PreferenceStore&)> setup;
        bool setPopup;
        std::vector<int> opened;
        int stored; // -1: never written
    };
    // The row that opens the popup stands last on purpose or not, but must stay there: the
    // controller survives each build and opens the popup once per run, so a row after it could not
    // open anything.
    const Case cases[] = {
        {"lower-case yes", [](auto& p) { p.setString(SP::canRate, "yes"); }, true, {}, -1},
        {"no popup handed over", [](auto& p) { p.setString(SP::canRate, "YES"); }, false, {}, -1},
        {"already rated",
         [](auto& p) {
             p.setString(SP::canRate, "YES");
             p.setString(SP::rateUs, "true");
             p.setInt(SP::rateCounter, 2);
         },
         true,
         {},
         4},
        {"threshold absent opens at once", [](auto& p) { p.setString(SP::canRate, "YES"); }, true, {1}, 3},
    };
    for (const Case& c : cases) {
        prefs().deleteAll();
        c.setup(prefs());
        build();
        // With no popup the game-over is not even counted, which is why that row expects -1.
        orb().SetReferances(c.setPopup ? popup : nullptr);
        EXPECT_EQ(gameOvers(4), c.opened) << c.name;
        EXPECT_EQ(prefs().getInt(SP::comparableRateCounter, -1), c.stored) << c.name;
    }
}

TEST_F(OrbControlTest, TheCountCarriesIntoTheNextRun) {
    prefs().setString(SP::canRate, "YES");
    prefs().setInt(SP::rateCounter, 5);
    // Three game-overs are carried over from before, so the first one here makes 4 and the second
    // reaches 5 and opens the popup.
    prefs().setInt(SP::comparableRateCounter, 3);
    build();
    orb().SetReferances(popup);
    EXPECT_EQ(gameOvers(2), std::vector<int>{2});
}

TEST_F(OrbControlTest, OneLiveInstanceAndAPopupThatIsGoneIsIgnored) {
    prefs().setString(SP::canRate, "YES");
    build("First");
    OrbControl* first = OrbControl::instance;
    first->SetReferances(popup);
    // The second screen brings another OrbControl. The earlier one must remain the instance, and
    // the newcomer must be gone from the scene after the frames that follow.
    build("Second");
    frames(1);
    EXPECT_EQ(OrbControl::instance, first);
    EXPECT_EQ(engine.scenes().activeScene()->findPath("OrbControl"), nullptr);
    // The first screen's popup died with its scene.
    first->DoGameoverOrb();
    // A popup destroyed with its scene is treated like none at all, so no count is written.
    EXPECT_FALSE(prefs().hasKey(SP::comparableRateCounter));
}

TEST_F(OrbControlTest, StoreControlsOpenOnlyWebLinks) {
    prefs().setString(SP::packageURL, "https://store.example/wordnest");
    build();
    orb().RewardedRateUs();
    EXPECT_EQ(prefs().getString(SP::rateUs), "true");
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), 0); // pays nothing
    storeButton->OpenAppInStore();
    // One link came from RewardedRateUs and one from the store button, so both use the stored
    // address.
    EXPECT_EQ(engine.platform().openedLinks().size(), 2u);
    // Replacing the address with a file link must leave the total at 2 while each control logs one
    // refusal.
    prefs().setString(SP::packageURL, "file:///etc/passwd");
    wn::log::Capture cap;
    storeButton->OpenAppInStore();
    orb().RewardedRateUs();
    EXPECT_EQ(engine.platform().openedLinks().size(), 2u);
    EXPECT_EQ(cap.count("could not be opened"), 2);
}

} // namespace
