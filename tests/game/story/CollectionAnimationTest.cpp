#include "RewardFixture.h"

#include "game/core/Economy.h"
#include "game/core/SharedPreferences.h"

#include <cmath>

namespace {

using SP = SharedPreferences;

struct CollectionAnimationTest : RewardFixture {};

// Needs a live AudioController whose table holds the coin sound, because the result of find is
// dereferenced here.
const SoundsInfo& coinSound() {
    return *AudioController::Instance->sFX.find(SoundsNames::Sound::CoinsCollectLevelComplete);
}

struct ModeCase {
    const char* fromLevelScreen; // nullptr: absent
    int coinsAfter, keysAfter;
    bool keyFlies;
    const char* keyGainedAtEnd;
};

class RewardModes : public CollectionAnimationTest, public ::testing::WithParamInterface<ModeCase> {};

// Story mode pays 15 coins and a key; only an exact "true" selects the
// secondary word game, which pays the coins alone.
INSTANTIATE_TEST_SUITE_P(Modes, RewardModes,
                         ::testing::Values(ModeCase{nullptr, 115, 3, true, "0"},
                                           ModeCase{"false", 115, 3, true, "0"},
                                           ModeCase{"True", 115, 3, true, "0"},
                                           ModeCase{"true", 115, 2, false, "0"}));

TEST_P(RewardModes, PaidAtOnceAndCountedFromTheOldToTheNewTotal) {
    const ModeCase& c = GetParam();
    if (c.fromLevelScreen) prefs().setString(SP::FromLevelScreen, c.fromLevelScreen);
    prefs().setInt(SP::CoinsCount, 100);
    prefs().setInt(SP::KeyCount, 2);
    build();
    reward->payReward(false);
    // Written before a single frame has run: leaving now loses nothing.
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), c.coinsAfter);
    EXPECT_EQ(prefs().getInt(SP::KeyCount), c.keysAfter);
    show();
    EXPECT_EQ(coinsNow->text, "100");
    EXPECT_EQ(keysNow->text, "2");
    EXPECT_EQ(coinsGained->text, "15");
    if (!c.keyFlies) EXPECT_EQ(keysGained->text, "0"); // from the start

    reward->Startanimating();
    EXPECT_EQ(popupAnimator->currentStateName(), "Buttons");
    EXPECT_EQ(iconState("CoinIcon"), "Bounce");

    bool keyEverFlew = false;
    for (int f = 0; f < 240; ++f) {
        frames(1);
        // The counter counts up exactly as the gained number counts down.
        EXPECT_EQ(std::stoi(coinsNow->text) + std::stoi(coinsGained->text), 115);
        keyEverFlew = keyEverFlew || reward->animateKey;
    }
    EXPECT_EQ(keyEverFlew, c.keyFlies);
    EXPECT_EQ(coinsNow->text, "115");
    EXPECT_EQ(coinsGained->text, "0");
    EXPECT_EQ(keysNow->text, std::to_string(c.keysAfter));
    EXPECT_EQ(keysGained->text, c.keyGainedAtEnd);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(reward->landedCount(), c.keyFlies ? 16 : 15);
    for (auto& coin : reward->Coins)
        EXPECT_FALSE(coin) << "every coin is removed when it lands";
    EXPECT_EQ(bool(reward->Key), !c.keyFlies);
    // The store was paid once, not once per coin.
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), c.coinsAfter);
    EXPECT_EQ(prefs().getInt(SP::KeyCount), c.keysAfter);
}

TEST_F(CollectionAnimationTest, CoinsLeaveOneAfterAnotherThenTheKeyFollows) {
    build(100); // slow coins, so none has landed while we watch the take-offs
    win();
    reward->Startanimating();
    auto started = [&] {
        int n = 0;
        for (int i = 0; i < CollectionAnimation::coinCount; ++i)
            n += reward->animateCoin[size_t(i)] ? 1 : 0;
        return n;
    };
    EXPECT_EQ(started(), 1);
    EXPECT_EQ(coinsNow->text, "1");
    seconds(0.25); // coins at 0, 0.1 and 0.2 s
    EXPECT_EQ(started(), 3);
    EXPECT_EQ(coinsGained->text, "12");
    seconds(1.3); // 1.55 s: all fifteen away, the coin icon empty, no key yet
    EXPECT_EQ(started(), 15);
    EXPECT_EQ(iconState("CoinIcon"), "Empty");
    EXPECT_FALSE(reward->animateKey);
    EXPECT_EQ(iconState("KeyIcon"), "Idle");
    seconds(0.3); // 1.85 s
    EXPECT_TRUE(reward->animateKey);
    EXPECT_EQ(iconState("KeyIcon"), "Bounce");
    EXPECT_EQ(keysNow->text, "0");
    seconds(0.1); // 1.95 s
    EXPECT_EQ(iconState("KeyIcon"), "Empty");
    EXPECT_EQ(keysNow->text, "1");
    EXPECT_EQ(keysGained->text, "0");
    EXPECT_FLOAT_EQ(reward->Step2, 100.0f / 3.0f);
}

TEST_F(CollectionAnimationTest, ACoinThatArrivesInOneFrameGoesWithItsSoundOnTheNext) {
    build(1e7f);
    win();
    reward->Startanimating();
    wn::SceneObject* coin = reward->Coins[0].get();
    frames(1);
    ASSERT_TRUE(reward->Coins[0]);
    wn::Vec3 d = coin->transform().position() - coinCounter->transform().position();
    EXPECT_LT(d.length(), 1e-3f);
    EXPECT_NE(AudioController::Instance->sfxSound->clip(), coinSound().clip);
    frames(1);
    EXPECT_FALSE(reward->Coins[0]);
    EXPECT_EQ(AudioController::Instance->sfxSound->clip(), coinSound().clip);
    EXPECT_TRUE(AudioController::Instance->sfxSound->isPlaying());
    EXPECT_EQ(reward->landedCount(), 1);
}

TEST_F(CollectionAnimationTest, EveryCoinLandsWithASoundAndBumpsTheCounter) {
    build(2400);
    win();
    reward->Startanimating();
    int landed = 0, sounds = 0;
    bool punched = false;
    for (int f = 0; f < 200; ++f) {
        frames(1);
        if (reward->landedCount() > landed) {
            // A landing frame restarts the coin sound (the key lands quietly).
            auto* sfx = AudioController::Instance->sfxSound;
            if (sfx->clip() == coinSound().clip && sfx->isPlaying() && sfx->time() < 0.05) ++sounds;
            landed = reward->landedCount();
        }
        punched = punched || coinCounter->transform().localScale().x > 1.01f;
    }
    EXPECT_EQ(landed, 16);
    EXPECT_GE(sounds, 15);
    EXPECT_TRUE(punched);
    EXPECT_FLOAT_EQ(coinCounter->transform().localScale().x, 1.0f); // settles back
}

TEST_F(CollectionAnimationTest, AFlightBowsAndSwellsOnTheWayAndLandsFlat) {
    build(600);
    win();
    reward->Startanimating();
    wn::SceneObject* coin = reward->Coins[0].get();
    wn::Vec3 from = coin->transform().position();
    wn::Vec3 to = coinCounter->transform().position();
    float maxOff = 0, maxScale = 0;
    while (reward->Coins[0]) {
        wn::Vec3 p = coin->transform().position();
        wn::Vec3 chord = to - from;
        // Distance from the straight line.
        float off = std::abs((p.x - from.x) * chord.y - (p.y - from.y) * chord.x) / chord.length();
        maxOff = std::max(maxOff, off);
        maxScale = std::max(maxScale, coin->transform().localScale().x);
        frames(1);
    }
    EXPECT_GT(maxOff, 20.0f);
    EXPECT_GT(maxScale, 1.1f);
}

TEST_F(CollectionAnimationTest, LeavingEarlyKeepsTheRewardAndAStartedShowingCountsOnce) {
    prefs().setInt(SP::CoinsCount, 7);
    build();
    win();
    reward->Startanimating();
    reward->Startanimating(); // a popup event firing twice
    frames(3);
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), 22);
    EXPECT_EQ(prefs().getInt(SP::KeyCount), 1);
    seconds(2.5);
    EXPECT_EQ(coinsNow->text, "22");
    EXPECT_EQ(coinsGained->text, "0");
    load("Elsewhere", [](wn::Scene&) {});
    frames(2);
    EXPECT_EQ(prefs().getInt(SP::CoinsCount), 22);
    EXPECT_EQ(prefs().getInt(SP::KeyCount), 1);
}

// A popup closed before its show lets the whole reward show at once; showing
// it again starts from the wallet as it is then, with nothing left to count.
TEST_F(CollectionAnimationTest, ShowingAgainStartsFromTheWallet) {
    build();
    win();
    EXPECT_EQ(coinsNow->text, "0");
    area->setActive(false);
    prefs().setInt(SP::CoinsCount, 40);
    prefs().setInt(SP::KeyCount, 5);
    show();
    EXPECT_EQ(coinsNow->text, "40");
    EXPECT_EQ(keysNow->text, "5");
    EXPECT_EQ(reward->GainedCoins, 0);
    EXPECT_EQ(reward->GainedKeys, 0);
}

// More coins than the popup has sprites: every sprite flies and the counter
// still ends on the whole reward; a replay flies nothing and pays nothing.
TEST_F(CollectionAnimationTest, TheCountFollowsTheRewardNotTheSprites) {
    struct Case {
        const char* name;
        int coins;
        bool replay;
        int landed;
        const char* coinsAtEnd;
    };
    const Economy shipped = Economy::current();
    for (const Case& c : {Case{"40 coins", 40, false, 16, "40"}, Case{"4 coins", 4, false, 5, "4"},
                          Case{"a replay", 15, true, 0, "0"}}) {
        SCOPED_TRACE(c.name);
        Economy e = shipped;
        e.levelRewardCoins = c.coins;
        Economy::install(e);
        prefs().deleteAll();
        build();
        win(c.replay);
        reward->Startanimating();
        seconds(4);
        EXPECT_EQ(reward->landedCount(), c.landed);
        EXPECT_EQ(coinsNow->text, c.coinsAtEnd);
        EXPECT_EQ(std::to_string(prefs().getInt(SP::CoinsCount)), c.coinsAtEnd);
    }
    Economy::install(shipped);
}
} // namespace
