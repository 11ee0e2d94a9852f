#pragma once
// Coins for coming back on consecutive calendar days. When the home screen
// loads, today's local date is compared with the last recorded visit: the next
// calendar day advances a five-day cycle, a longer gap restarts it at day 1,
// the same day (or a clock set back) changes nothing. A due day slides the
// "DailyReward" panel in with that day's collect control, the days before it
// marked collected and the streak written above them; collecting pays the
// day's coins through the wallet with a coin flight to the counter. The
// panel's only way out collects too, so closing it never gives up the day.
//
// A visit is recorded in "VremeQuit" (ISO 8601 local time) at the very first
// start, at each payout, and as soon as the panel is shown, so a game killed
// without a clean quit cannot pay the same day twice; and when the game goes
// to the background or quits, here and on every other screen (through
// DailyVisitRecorder), without ever moving the visit past a day whose check
// has not run (see recordLeaving).
#include "engine/platform/LocalDateTime.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wn {
class Animator;
class Button;
class PreferenceStore;
class Text;
} // namespace wn

class DailyRewards : public wn::Component {
  public:
    static constexpr const char* panelName = "DailyReward";
    static constexpr const char* arrivalState = "DailyRewardArrival";
    static constexpr const char* departingState = "DailyRewardDeparting";
    static constexpr double departDelay = 0.2;

    enum class Visit { NoChange, NextDay, Gap };

    // The current cycle day, 0 to 5, loaded from "LevelReward" at the check.
    int LevelReward = 0;
    bool rewardCompleted = false;
    wn::LocalDateTime quitTime;
    std::string lastPlayDate, timeQuitString;
    std::vector<wn::Button*> rewardButton;     // one per cycle day, index = day - 1
    std::vector<wn::SceneObject*> collectBtns; // the collect control of each day
    // The "collected" mark of each day (index = day - 1), shown for the days
    // of the streak already paid; optional.
    std::vector<wn::SceneObject*> collectedMarks;
    // Shows the streak ("Day 3 of 5"); optional.
    wn::Text* streakText = nullptr;
    // The "DailyReward" panel (found by that name when the scene leaves this unset).
    wn::SceneObject* DailyReward = nullptr;
    // Called after a payout, for coin displays that do not follow the wallet by themselves.
    std::function<void()> refreshCoins;
    // Where the paid coins fly from (the day's card) and to (the coin counter).
    wn::SceneObject* coinLayer = nullptr;
    wn::SceneObject* coinTarget = nullptr;

    // How the last visit and today relate: exactly one calendar day later is the
    // next day, more is a gap, the same day or earlier is no change.
    static Visit classify(const wn::LocalDateTime& today, const wn::LocalDateTime& lastVisit);

    void start() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // Days 1 to 4 pay through TakeReward; day 5 is marked taken without pay.
    void Collect();
    void TakeReward();
    void TakeSixthReward() { rewardCompleted = true; }
    void HideAfterSixtDay();
    // The panel's way out: pays today's reward as the day's own collect
    // control would when it is still due, then the panel slides out.
    void collectAndClose();

    // Runs the check (the screen's load calls it once).
    void dailyCheck();
    // "VremeQuit" = now, committed.
    void recordVisit();
    static void recordVisit(wn::PreferenceStore& prefs, const wn::LocalDateTime& now);
    // The visit a pause or quit records. A game left open past midnight (or
    // closed the next morning) has not had that day's check yet, so the
    // earlier day is kept and the next start still offers the new day; a
    // missing or unreadable visit, or one from today (or later: a clock set
    // back), is replaced by now.
    static void recordLeaving(wn::PreferenceStore& prefs, const wn::LocalDateTime& now);
    // What the panel writes over the days: "Day 3 of 5".
    static std::string streakLine(int day);
    // Whether the check slid the panel in on this screen.
    bool panelShown() const { return panelShown_; }

  private:
    void ShowDailyReward();
    void markCollected(int upToDay);
    wn::LocalDateTime localNow() const;
    wn::Routine moneyCounter(std::int32_t n);
    void flyCoins(wn::SceneObject* from);
    wn::Animator* panelAnimator();
    wn::SceneObject* panel();
    bool panelShown_ = false;
    bool payoutRunning_ = false;
};
