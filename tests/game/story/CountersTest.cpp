/*
 * Puts the coin, price and key counters, the play button with its introduction and a turning glow
 * into one scene, and checks them against the preference store. The counters pick up changes as
 * frames run, whereas the play button is decided when its panel is switched on. A test may call
 * build repeatedly: that replaces the scene and all the pointers, but stored values remain until
 * deleteAll.
 */
#include "tests/game/shell/ShellFixture.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/SharedPreferences.h"
#include "game/story/CounterControler.h"
#include "game/story/EnablingPlayBtn.h"
#include "game/story/GlowAnimation.h"
#include "game/story/coincounter.h"
#include "game/story/cunter.h"

namespace {

using SP = SharedPreferences;

struct CountersTest : ShellFixture {
    wn::Text *coins = nullptr, *price = nullptr, *panelKeys = nullptr, *panelCoins = nullptr;
    wn::SceneObject *panel = nullptr, *playBtn = nullptr, *reveal = nullptr, *glow = nullptr;

    void build() {
        load("Room", [this](wn::Scene& s) {
            auto& canvas = s.createObject("Canvas", true);
            canvas.addComponent<wn::Canvas>();
            auto& c = canvas.addChild("Coins", true);
            coins = &c.addComponent<wn::Text>();
            c.addComponent<coincounter>();
            auto& p = canvas.addChild("Price", true);
            price = &p.addComponent<wn::Text>();
            p.addComponent<cunter>();
            panel = &canvas.addChild("Counters", true);
            auto& cc = panel->addComponent<CounterControler>();
            cc.Keys = panelKeys = &panel->addChild("Keys", true).addComponent<wn::Text>();
            cc.Coins = panelCoins = &panel->addChild("Coins", true).addComponent<wn::Text>();
            playBtn = &panel->addChild("PlayBtn", true);
            // Starts hidden, so a visible button is the work of the counter panel.
            playBtn->setActive(false);
            cc.PlayBtn = playBtn->ref();
            reveal = &canvas.addChild("PlayIntro", true);
            reveal->addComponent<EnablingPlayBtn>();
            // Kept off because switching it on is what stores the flag; the introduction test
            // relies on the flag being absent after build.
            reveal->setActive(false);
            glow = &canvas.addChild("Glow", true);
            glow->addComponent<GlowAnimation>();
        });
        frames(1);
    }
};

// The price and the panel's key number come from different stored values, so 3 and 4 are used to
// tell them apart. The last step lowers the coins from 250 to 249 to show that the text also
// follows a decrease.
TEST_F(CountersTest, CountersFollowTheStoreEveryFrame) {
    build();
    EXPECT_EQ(coins->text, "0");
    EXPECT_EQ(price->text, "0"); // no task offered yet
    EXPECT_EQ(panelKeys->text, "0");
    prefs().setInt(SP::CoinsCount, 250);
    prefs().setInt(SP::KeyCount, 4);
    prefs().setInt(SP::KeyCountAnim, 3);
    frames(1);
    EXPECT_EQ(coins->text, "250");
    EXPECT_EQ(panelCoins->text, "250");
    EXPECT_EQ(panelKeys->text, "4");
    EXPECT_EQ(price->text, "3");
    prefs().setInt(SP::CoinsCount, 249);
    frames(1);
    EXPECT_EQ(coins->text, "249");
}

// Only the exact text "true" counts; "True" and "1" leave the button hidden.
TEST_F(CountersTest, PlayButtonShowsOnlyAfterItsIntroduction) {
    struct Case {
        const char* flag;
        bool shown;
    };
    for (Case c : {Case{nullptr, false}, Case{"True", false}, Case{"1", false}, Case{"true", true}}) {
        if (c.flag) prefs().setString("enableasdf", c.flag);
        build();
        // Off and on again makes the panel read the flag afresh, and the result is there without
        // stepping a frame.
        panel->setActive(false);
        panel->setActive(true);
        EXPECT_EQ(playBtn->activeSelf(), c.shown) << (c.flag ? c.flag : "(absent)");
        // Clears the flag so that the next case does not inherit it.
        prefs().deleteAll();
    }
}

// Showing the introduction stores the flag at once, but the panel acts on it only when it is next
// switched on.
TEST_F(CountersTest, TheIntroductionRevealsThePlayButtonFromThenOn) {
    build();
    EXPECT_FALSE(prefs().hasKey("enableasdf"));
    reveal->setActive(true);
    EXPECT_EQ(prefs().getString("enableasdf"), "true");
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_TRUE(playBtn->activeSelf());
}

TEST_F(CountersTest, GlowTurnsAboutItsOwnZAxis) {
    build();
    // build has already run a frame and turned the glow a little, so it is put back to zero to
    // make the first step predictable.
    glow->transform().setLocalRotation(wn::Quat::identity());
    frames(1);
    // From rest the z part is 0: just 2 degrees a second.
    EXPECT_NEAR(glow->transform().localEulerAngles().z, 2.0f / 60.0f, 1e-4f);
    float before = glow->transform().localEulerAngles().z;
    // Here only growth is required, not an amount, while x and y must stay near 0 to show that the
    // turn is about z alone.
    frames(30);
    wn::Vec3 e = glow->transform().localEulerAngles();
    EXPECT_GT(e.z, before);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
}

} // namespace
