/*
 * Tests the rate popup and the shop's coin display on a screen with real audio, text and animator
 * components. Pressing the rate control opens the stored link, marks the player as rated, adds 200
 * coins and has the ShopManager show the gain for two seconds. Coin texts follow the stored
 * balance by themselves, so the tests read them without asking for a refresh. The link is taken
 * when the popup first shows, so it has to be stored before that.
 */
#include "tests/game/shell/ShellFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/SharedPreferences.h"
#include "game/engagement/Rate.h"
#include "game/engagement/ShopController.h"
#include "game/engagement/ShopManager.h"
#include "game/shell/AudioController.h"
#include "game/shell/BalanceText.h"

#include <memory>
#include <string>

namespace {

using SP = SharedPreferences;

// A word-level-like screen: the shop manager with its coins-gained panel, the
// shop's counter, the screen's own coin texts and the rate popup (hidden).
struct RateAndShopTest : ShellFixture {
    ShopManager* shop = nullptr;
    ShopController* shopCounter = nullptr;
    Rate* rate = nullptr;
    wn::SceneObject* holder = nullptr;
    wn::SceneObject* ratePopup = nullptr;
    wn::Text *gainedText = nullptr, *screenCoins = nullptr, *screenShopCoins = nullptr;
    // Counts calls of the callback given to the shop, which stands in for the selection screen's
    // own refresh.
    int selectionRefreshes = 0;

    // Builds the screen anew on each call and repoints the members at it. The coin holder and the
    // popup start hidden, so a test can tell when the code shows them.
    void build(const std::string& sceneName) {
        load(sceneName, [this](wn::Scene& s) {
            auto& audio = s.createObject("AudioController");
            auto& ac = audio.addComponent<AudioController>();
            ac.sfxSound = &audio.addChild("Effects").addComponent<wn::AudioSource>();
            ac.bgSource = &audio.addChild("Music").addComponent<wn::AudioSource>();

            auto& canvas = s.createObject("Canvas", true);
            canvas.addComponent<wn::Canvas>();
            screenCoins = &canvas.addChild("Coins", true).addComponent<wn::Text>();
            screenShopCoins = &canvas.addChild("ShopCoins", true).addComponent<wn::Text>();
            auto& shopObj = canvas.addChild("Shop", true);
            shop = &shopObj.addComponent<ShopManager>();
            holder = &canvas.addChild("AddCoins", true);
            // The names in this path matter: the fixture never assigns the text to the shop, yet
            // ShopManager::CoinsGainedText must end up pointing at it.
            gainedText = &holder->addChild("AnimationHolder", true)
                              .addChild("CoinsHolder", true)
                              .addChild("CoinsNumberTextShop", true)
                              .addComponent<wn::Text>();
            holder->setActive(false);
            shop->addCoinsAnimationHolder = holder->ref();
            // Attaches both texts to the coin balance, so they change with the store without the
            // shop writing to them.
            BalanceText::attach(*screenCoins, WalletCounter::Coins);
            BalanceText::attach(*screenShopCoins, WalletCounter::Coins);
            shop->refreshStarsAndCoins = [this] { ++selectionRefreshes; };
            shopCounter = &shopObj.addComponent<ShopController>();
            shopCounter->CoinsCount = &shopObj.addChild("Counter", true).addComponent<wn::Text>();

            ratePopup = &canvas.addChild("RateUs", true);
            auto states = std::make_shared<wn::AnimatorController>("Rate");
            states->addState("Idle");
            states->addState("Open");
            ratePopup->addComponent<wn::Animator>(states);
            rate = &ratePopup->addComponent<Rate>();
            ratePopup->setActive(false);
        });
        frames(1);
    }
    void openRatePopup() {
        // The popup is built hidden, so its first showing is what gives Rate its link and shop;
        // the frame after it lets that finish before a test presses anything.
        ratePopup->setActive(true);
        frames(1);
    }
    const SoundsInfo& claimSound() const {
        return *AudioController::Instance->sFX.find(SoundsNames::Sound::claimExtraCoins);
    }
};

TEST_F(RateAndShopTest, RatingOpensTheStorePagePaysAndShowsTheReward) {
    prefs().setString(SP::packageURL, "https://store.example/app/wordnest");
    prefs().setInt(SP::CoinsCount, 30);
    build("Level");
    openRatePopup();
    EXPECT_EQ(rate->rateURL, "https://store.example/app/wordnest");
    EXPECT_EQ(rate->SManager, shop);

    rate->RateUsClicked();
    ASSERT_EQ(engine.platform().openedLinks().size(), 1u);
    EXPECT_EQ(engine.platform().openedLinks()[0], "https://store.example/app/wordnest");
    EXPECT_EQ(prefs().getString(SP::rateUs), "true");
    // The 200 coins for rating are added to the 30 already stored. coinsGained and the panel show
    // just the gain, while the counters show the new total.
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), 230);
    EXPECT_EQ(shop->coinsGained, 200);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(gainedText->text, "200");
    EXPECT_EQ(AudioController::Instance->sfxSound->clip(), claimSound().clip);
    // Every counter follows the wallet at once; nobody writes them.
    EXPECT_EQ(shopCounter->CoinsCount->text, "230");
    EXPECT_EQ(screenCoins->text, "230");

    // The two checks bracket the two-second show: still visible after 1.9 s and gone after 2.1 s.
    seconds(1.9);
    EXPECT_TRUE(holder->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(screenCoins->text, "230");
    EXPECT_EQ(screenShopCoins->text, "230");
    EXPECT_EQ(selectionRefreshes, 0);
}

TEST_F(RateAndShopTest, EveryPressPaysAgain) {
    prefs().setString(SP::packageURL, "https://store.example/app");
    build("Level");
    openRatePopup();
    rate->RateUsClicked();
    // Ten frames are about 0.17 s. Had the first show kept its timer, the panel would vanish about
    // 1.83 s after the second press, before the check at 1.95 s.
    frames(10);
    rate->RateUsClicked();
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), 400);
    EXPECT_EQ(engine.platform().openedLinks().size(), 2u);
    // The second show restarts its two seconds.
    seconds(1.95);
    EXPECT_TRUE(holder->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(RateAndShopTest, ALinkThatIsNotWebIsRefusedButThePlayerIsStillPaid) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "market://details?id=x",
                            "https://store.example/a b"}) {
        // Each address starts from an empty store, so the 200 coins and the rated mark must come
        // from this one press.
        prefs().deleteAll();
        prefs().setString(SP::packageURL, url);
        build("Level");
        openRatePopup();
        wn::log::Capture cap;
        rate->RateUsClicked();
        // The list of opened links covers the whole test, so staying empty means that none of the
        // addresses so far got through.
        EXPECT_TRUE(engine.platform().openedLinks().empty()) << url;
        EXPECT_TRUE(cap.contains("could not be opened")) << url;
        EXPECT_EQ(prefs().getString(SP::rateUs), "true") << url;
        EXPECT_EQ(prefs().getInt(SP::CoinsCount), 200) << url;
    }
}

TEST_F(RateAndShopTest, TheLinkIsTheOneStoredWhenThePopupFirstShows) {
    prefs().setString(SP::packageURL, "https://store.example/first");
    build("Level");
    openRatePopup();
    prefs().setString(SP::packageURL, "https://store.example/second");
    // Hiding and showing the popup again must not read the store a second time, so the first link
    // stays in use.
    ratePopup->setActive(false);
    openRatePopup();
    rate->RateUsClicked();
    ASSERT_EQ(engine.platform().openedLinks().size(), 1u);
    EXPECT_EQ(engine.platform().openedLinks()[0], "https://store.example/first");
}

TEST_F(RateAndShopTest, AfterTheShowTheSelectionScreenRefreshesItsStars) {
    struct Case {
        const char* scene;
        int selectionRefreshes;
    };
    // Only the scene named "MainScene" refreshes the selection; the other two run the same show
    // without it.
    for (Case c : {Case{"MainScene", 1}, Case{"Level", 0}, Case{"Menu", 0}}) {
        selectionRefreshes = 0;
        prefs().setInt(SP::CoinsCount, 75);
        build(c.scene);
        // Setting the gain by hand separates showing from paying: the panel reads 25 while the
        // balance stays at 75.
        shop->coinsGained = 25;
        shop->AddCoinsAnimation();
        EXPECT_EQ(gainedText->text, "25");
        seconds(1.9);
        // Checked just before the show ends, so a refresh made at its start would be caught.
        EXPECT_EQ(selectionRefreshes, 0) << c.scene;
        seconds(0.2);
        EXPECT_EQ(selectionRefreshes, c.selectionRefreshes) << c.scene;
        EXPECT_EQ(screenCoins->text, "75") << c.scene;
        EXPECT_FALSE(holder->activeSelf()) << c.scene;
    }
}

TEST_F(RateAndShopTest, TheShopsRateControlMarksRatedWithoutPaying) {
    prefs().setString(SP::packageURL, "http://store.example/app");
    prefs().setInt(SP::CoinsCount, 10);
    build("Level");
    // This control shares the link and the rated mark with the popup but pays nothing, so the
    // balance stays 10 and the gain panel stays hidden. The link also shows that plain http is
    // accepted.
    shop->RateBtnClicked();
    ASSERT_EQ(engine.platform().openedLinks().size(), 1u);
    EXPECT_EQ(prefs().getString(SP::rateUs), "true");
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), 10);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(RateAndShopTest, ShowRateMenuPlaysOpen) {
    build("Level");
    // The popup must be active first, since its animator is what ShowRateMenu drives.
    openRatePopup();
    rate->ShowRateMenu();
    EXPECT_EQ(ratePopup->getComponent<wn::Animator>()->currentStateName(), "Open");
}

TEST_F(RateAndShopTest, ShopStartsFromTheWalletAndItsCounterFollowsIt) {
    prefs().setInt(SP::CoinsCount, 42);
    build("Level");
    // The shop has found its text itself, through the object names given in build.
    EXPECT_EQ(shop->CoinsGainedText, gainedText);
    EXPECT_EQ(shopCounter->CoinsCount->text, "42");
    // Written straight to the store with no frame after it, so the texts must react to the change
    // itself and not wait for an update.
    prefs().setInt(SP::CoinsCount, 47); // a rewarded payout, say
    EXPECT_EQ(shopCounter->CoinsCount->text, "47");
    EXPECT_EQ(screenCoins->text, "47");
}

} // namespace
