/*
 * Decides at start whether a new reward day has come, shows its panel and pays the coins.
 * dailyCheck() compares the stored visit with today, moves the streak and records the visit before
 * anything is collected. Collecting goes through TakeReward() to the moneyCounter() routine, which
 * credits the wallet first, animates afterwards and then slides the panel away. rewardCompleted
 * blocks a second payout, while payoutRunning_ tells collectAndClose() that the routine will close
 * the panel by itself.
 */
#include "game/engagement/DailyRewards.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TweenSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "game/core/Keys.h"
#include "game/core/Wallet.h"
#include "game/shell/AudioController.h"

#include <algorithm>

using wn::LocalDateTime;

namespace {
// Taken from the size of the reward table, so the wrap of the streak, the range check and the
// streak text follow when the table grows or shrinks.
constexpr int kCycleDays = int(std::tuple_size_v<decltype(Economy::dailyRewards)>);
constexpr int kFlyingCoins = 8;
// Seconds the slowest coin flies; moneyCounter() bases its wait on the same constant.
constexpr float kFlight = 0.55f;
} // namespace

DailyRewards::Visit DailyRewards::classify(const LocalDateTime& today, const LocalDateTime& lastVisit) {
    // Real calendar days: month lengths, leap years and year ends all count,
    // so 31 January -> 1 March is a gap and 29 February -> 1 March the next day.
    int days = LocalDateTime::daysBetween(lastVisit, today);
    if (days == 1) return Visit::NextDay;
    if (days > 1) return Visit::Gap;
    // Zero or negative: the same day, or a clock set back.
    return Visit::NoChange;
}

void DailyRewards::start() {
    dailyCheck();
}

void DailyRewards::dailyCheck() {
    wn::PreferenceStore& prefs = *context().prefs;
    LocalDateTime today = localNow();
    LevelReward = prefs.getInt(Keys::LevelReward, 0);
    // With day 0 stored, a visit on the next calendar day advances to day 1.
    if (!prefs.hasKey(Keys::VremeQuit)) {
        // The very first start is the first visit: tomorrow is day 1, wherever
        // the game is closed today.
        prefs.setInt(Keys::LevelReward, 0);
        recordVisit();
        return;
    }
    lastPlayDate = prefs.getString(Keys::VremeQuit, "");
    std::optional<LocalDateTime> last = LocalDateTime::parseIso8601(lastPlayDate);
    // Returning before recordVisit() leaves the unreadable value and the stored streak as they
    // are; recordLeaving() overwrites the value on the next pause or quit.
    if (!last) {
        // An older or damaged value: no panel today; the next recorded visit replaces it.
        wn::log::warning("DailyRewards: \"VremeQuit\" holds \"" + lastPlayDate +
                         "\", not an ISO 8601 local time; no daily reward checked");
        return;
    }
    quitTime = *last;
    Visit v = classify(today, quitTime);
    if (v == Visit::NoChange) return;
    // The next day moves 3 to 4, and 5 wraps to 1; a gap restarts at 1 whatever the streak was.
    if (v == Visit::NextDay)
        LevelReward = LevelReward < kCycleDays ? LevelReward + 1 : 1;
    else
        LevelReward = 1;
    if (wn::SceneObject* p = panel()) {
        p->setActive(true);
        if (wn::Animator* a = panelAnimator()) a->play(arrivalState);
    } else {
        wn::log::warning("DailyRewards: no \"DailyReward\" panel in the scene");
    }
    panelShown_ = true;
    // Set before recordVisit(), whose save then commits the new streak day together with the
    // visit.
    prefs.setInt(Keys::LevelReward, LevelReward);
    // Recorded at once: a game killed before a clean quit must not find today due again.
    recordVisit();
    ShowDailyReward();
}

void DailyRewards::ShowDailyReward() {
    for (size_t i = 0; i < rewardButton.size(); ++i) {
        // Days count from 1 and the lists from 0: on day 3 only index 2 can be pressed, and
        // markCollected(2) below lights indices 0 and 1.
        bool today = int(i) == LevelReward - 1;
        if (rewardButton[i]) rewardButton[i]->interactable = today;
        if (i < collectBtns.size() && collectBtns[i]) collectBtns[i]->setActive(today);
    }
    // The days of this streak before today were paid on their own visits.
    markCollected(LevelReward - 1);
    if (streakText) streakText->setText(streakLine(LevelReward));
}

void DailyRewards::markCollected(int upToDay) {
    for (size_t i = 0; i < collectedMarks.size(); ++i)
        if (collectedMarks[i]) collectedMarks[i]->setActive(int(i) < upToDay);
}

std::string DailyRewards::streakLine(int day) {
    return "Day " + std::to_string(day) + " of " + std::to_string(kCycleDays);
}

void DailyRewards::recordVisit() {
    LocalDateTime now = localNow();
    timeQuitString = now.formatIso8601();
    recordVisit(*context().prefs, now);
}

void DailyRewards::recordVisit(wn::PreferenceStore& prefs, const LocalDateTime& now) {
    prefs.setString(Keys::VremeQuit, now.formatIso8601());
    prefs.save();
}

void DailyRewards::recordLeaving(wn::PreferenceStore& prefs, const LocalDateTime& now) {
    if (std::optional<LocalDateTime> last =
            LocalDateTime::parseIso8601(prefs.getString(Keys::VremeQuit, ""))) {
        // Left on Monday and closed on Tuesday gives 1, so Monday stays stored and Tuesday's check
        // still finds a next day. The store is saved even so, to commit other changes.
        if (LocalDateTime::daysBetween(*last, now) > 0) {
            prefs.save();
            return;
        }
    }
    recordVisit(prefs, now);
}

void DailyRewards::onApplicationPause(bool paused) {
    if (paused) recordLeaving(*context().prefs, localNow());
}

void DailyRewards::onApplicationQuit() {
    recordLeaving(*context().prefs, localNow());
}

// Takes the time from the platform object when the context has one, otherwise from the system
// clock.
LocalDateTime DailyRewards::localNow() const {
    return context().platform ? context().platform->now() : wn::Platform::systemNow();
}

void DailyRewards::Collect() {
    if (LevelReward <= kCycleDays - 1)
        TakeReward();
    else
        rewardCompleted = true;
}

void DailyRewards::TakeReward() {
    if (rewardCompleted) return;
    if (LevelReward < 0 || LevelReward > kCycleDays) {
        // A stored day outside the table pays nothing.
        rewardCompleted = true;
        return;
    }
    std::int32_t amount = Economy::current().dailyRewardFor(LevelReward);
    wn::log::info("Level Reward day is : " + std::to_string(LevelReward) + " amount " +
                  std::to_string(amount));
    // Both flags are set before the routine starts: a second press stops at the test above, and
    // collectAndClose() can see right after TakeReward() returns that a payout is under way.
    rewardCompleted = true;
    payoutRunning_ = true;
    startRoutine(moneyCounter(amount), "moneyCounter");
}

// Ends in one of two ways: a payout starts and its routine hides the panel later, or nothing is
// left to pay and the panel is hidden here.
void DailyRewards::collectAndClose() {
    // A payout under way slides the panel out by itself.
    if (payoutRunning_) return;
    if (!rewardCompleted) {
        // As the day's own control: day 5 pays its 100 through TakeReward.
        if (LevelReward == kCycleDays)
            TakeReward();
        else
            Collect();
        if (payoutRunning_) return;
    }
    HideAfterSixtDay();
}

// Everything that must last is stored and saved before the first wait, so a routine cut short
// during the animation has already paid.
wn::Routine DailyRewards::moneyCounter(std::int32_t n) {
    recordVisit();
    Wallet(*context().prefs).add(WalletCounter::Coins, n);
    context().prefs->save();
    wn::SceneObject* from = nullptr;
    // Stays null when the day has no control in the list; the flight is then skipped while the
    // payout goes on. The lower bound keeps day 0 from indexing with -1.
    if (LevelReward >= 1 && size_t(LevelReward - 1) < collectBtns.size()) from = collectBtns[LevelReward - 1];
    flyCoins(from);
    // Today joins the collected days; its collect control is spent.
    if (from) from->setActive(false);
    markCollected(LevelReward);
    if (AudioController::Instance)
        AudioController::Instance->PlaySfxSound(SoundsNames::Sound::CoinsCollectLevelComplete);
    // Waits 0.65 seconds, just past the slowest coin, before refreshing the display; with
    // departDelay the panel starts to leave after 0.85 seconds.
    co_await wn::waitSeconds(kFlight + 0.1);
    if (refreshCoins) refreshCoins();
    co_await wn::waitSeconds(departDelay);
    payoutRunning_ = false;
    HideAfterSixtDay();
}

void DailyRewards::flyCoins(wn::SceneObject* from) {
    // The flight is decoration only: the coins are already in the wallet, so a missing piece just
    // skips it.
    if (!coinLayer || !coinTarget || !from || !context().tweens) return;
    wn::Transform& layer = coinLayer->transform();
    // Both ends are converted to the layer's local space, because the coins are its children and
    // move by anchored position.
    wn::Vec3 a = layer.inverseTransformPoint(from->transform().position());
    wn::Vec3 b = layer.inverseTransformPoint(coinTarget->transform().position());
    for (int i = 0; i < kFlyingCoins; ++i) {
        wn::SceneObject& coin = coinLayer->addChild("FlyingCoin" + std::to_string(i), true);
        wn::RectTransform* rt = coin.rectTransform();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = {84, 84};
        // Fans the coins out around the start: the offset runs from -88 for coin 0 through 0 for
        // coin 4 to 66 for coin 7, while the height cycles through 0, 18 and 36.
        float spread = float(i - kFlyingCoins / 2) * 22.0f;
        rt->anchoredPosition = {a.x + spread, a.y + float(i % 3) * 18.0f};
        wn::Image& img = coin.addComponent<wn::Image>();
        img.shape = wn::Image::Shape::Circle;
        img.color = wn::Color::rgb(0xffc94a);
        img.gradientBottom = wn::Color::rgb(0xf09a28);
        img.border = wn::Image::Border{wn::Color::rgb(0xfff1b8), 6};
        img.raycastTarget = false;
        // Later coins fly faster, from 0.55 seconds for coin 0 down to 0.34 for coin 7, so they
        // land one after another.
        float duration = kFlight - 0.03f * float(i);
        wn::Ref<wn::SceneObject> ref = coin.ref();
        // Holds a Ref instead of a pointer and checks it, since the coin may be gone before its
        // tween completes.
        context().tweens->moveAnchoredTo(coin, {b.x, b.y}, duration).onComplete([ref] {
            if (wn::SceneObject* c = ref.get()) c->destroy();
        });
    }
    if (context().tweens) context().tweens->punchScale(*coinTarget, {0.25f, 0.25f, 0}, 0.4f, 6, 0.5f);
}

void DailyRewards::HideAfterSixtDay() {
    // Without an animator the panel skips the slide but is still switched off half a second later.
    if (wn::Animator* a = panelAnimator()) a->play(departingState);
    // Off once it has slid away, so it no longer holds the taps meant for the menu.
    invoke("hidePanel", 0.5, [this] {
        if (wn::SceneObject* p = panel()) p->setActive(false);
    });
}

wn::SceneObject* DailyRewards::panel() {
    // Looked up by name once and then kept; a failed search is repeated on the next call.
    if (!DailyReward) DailyReward = scene().find(panelName);
    return DailyReward;
}

wn::Animator* DailyRewards::panelAnimator() {
    wn::SceneObject* p = panel();
    return p ? p->getComponent<wn::Animator>() : nullptr;
}
