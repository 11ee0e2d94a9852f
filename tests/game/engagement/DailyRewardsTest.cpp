// Daily rewards on a small screen of their own: five day tiles with collect
// controls and the "DailyReward" panel, over an in-memory store, with the
// local date injected through the platform's clock.
#include "game/engagement/DailyRewards.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Economy.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using wn::LocalDateTime;
using Visit = DailyRewards::Visit;

namespace {

// Drives DailyRewards through a scene built by hand and checks the stored keys, the panel and its
// animator. A test seeds the last visit and the stored day, then calls open(), which loads the
// scene and lets the daily check run, so the seeding has to come first. The date is whatever today
// holds, and animations move on only when a test steps frames. The calendar and leaving tests call
// static functions with no engine, and the last test runs engines of its own over files on disk.
LocalDateTime at(int y, int m, int d, int hour = 12) {
    // The result is dereferenced unchecked, so callers must pass a date that exists.
    return *LocalDateTime::make(y, m, d, hour, 0, 0);
}

// Builds the smallest scene DailyRewards can work in and offers helpers to seed the store, pass
// time and read which day is on offer.
struct DailyFixture : wn::test::HeadlessEngineTest {
    LocalDateTime today = at(2026, 3, 11);
    // Set by build() on each load, so it is null before the first open() and must be read afresh
    // after a later one.
    DailyRewards* daily = nullptr;

    DailyFixture() : HeadlessEngineTest(config()) {}
    // Static and public so that the kill test, which does not use this fixture, can start from the
    // same configuration.
    static wn::EngineConfig config() { return wn::test::headlessConfig(0, 270, 480, false); }
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the engine is used.
        if (HasFatalFailure()) return;
        // The clock reads the member at each call, so assigning today moves the date for an engine
        // that is already running.
        engine.platform().setClock([this] { return today; });
        engine.scenes().registerScene("Daily", [this](wn::Scene& s) { build(s); });
    }
    void build(wn::Scene& s) {
        wn::SceneObject& root = s.createObject("Root", true);
        wn::SceneObject& panel = root.addChild(DailyRewards::panelName, true);
        // The tests' waits are tuned to these clip lengths: 0.5 s to arrive and 0.4 s to depart.
        auto c = std::make_shared<wn::AnimatorController>("Daily");
        c->addState("Idle", wn::AnimationClip("Idle", 0.01f));
        c->addState(DailyRewards::arrivalState, wn::AnimationClip(DailyRewards::arrivalState, 0.5f));
        c->addState(DailyRewards::departingState, wn::AnimationClip(DailyRewards::departingState, 0.4f));
        panel.addComponent<wn::Animator>(c);
        // Starts hidden, so a panel found active later was shown by DailyRewards.
        panel.setActive(false);
        DailyRewards& d = root.addComponent<DailyRewards>();
        // The three lists are filled in day order, so index i stands for day i + 1; enabledDay()
        // and the marks checks count on it.
        for (int day = 1; day <= 5; ++day) {
            wn::SceneObject& tile = panel.addChild("Day" + std::to_string(day), true);
            d.rewardButton.push_back(&tile.addComponent<wn::Button>());
            wn::SceneObject& collect = tile.addChild("Collect", true);
            collect.setActive(false);
            d.collectBtns.push_back(&collect);
            wn::SceneObject& mark = tile.addChild("Collected", true);
            mark.setActive(false);
            d.collectedMarks.push_back(&mark);
        }
        d.streakText = &panel.addChild("Streak", true).addComponent<wn::Text>();
        d.DailyReward = &panel;
        daily = &d;
    }
    // Loads the screen (the daily check runs at its start).
    void open() {
        std::string why;
        ASSERT_TRUE(engine.scenes().loadSceneNow("Daily", &why)) << why;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60.0);
    }
    // Steps whole frames of 1/60 s until at least s seconds have passed, so a wait may run
    // slightly over but not under.
    void seconds(double s) {
        for (double t = 0; t < s; t += 1.0 / 60.0)
            engine.step(1.0 / 60.0);
    }
    wn::PreferenceStore& prefs() { return engine.prefs(); }
    // Seeds what an earlier run would have left: when the game was last visited and the day
    // reached. Call it before open(), because the check reads both at the scene's start.
    void lastVisit(LocalDateTime when, int day) {
        prefs().setString("VremeQuit", when.formatIso8601());
        prefs().setInt("LevelReward", day);
    }
    // Asks both the panel object and the component, so the two have to agree that it is shown.
    bool panelShown() { return daily->DailyReward->activeSelf() && daily->panelShown(); }
    // Returns the day whose button is interactable, counted from 1, or 0 when none is. On the way
    // it checks that at most one is, and that a day's collect control is active exactly when its
    // button is interactable.
    int enabledDay() {
        int found = 0;
        for (size_t i = 0; i < daily->rewardButton.size(); ++i)
            if (daily->rewardButton[i]->interactable) {
                EXPECT_EQ(found, 0) << "one day at a time";
                EXPECT_TRUE(daily->collectBtns[i]->activeSelf());
                found = int(i) + 1;
            } else {
                EXPECT_FALSE(daily->collectBtns[i]->activeSelf());
            }
        return found;
    }
};

TEST(DailyRewardsCalendar, ClassifiesVisitsByRealCalendarDays) {
    struct Case {
        LocalDateTime last, today;
        Visit expected;
        const char* why;
    };
    // Visits are compared by calendar date, not by elapsed hours: 23:00 to midnight is one hour
    // yet NextDay, while 8:00 to 20:00 on one date is NoChange. A last visit on a later date also
    // gives NoChange. The month and year ends catch arithmetic on the day number alone, such as 31
    // January 2025 to 1 January 2026, which is a gap of eleven months.
    const Case cases[] = {
        {at(2026, 3, 10), at(2026, 3, 11), Visit::NextDay, "next day in a month"},
        {at(2026, 3, 10), at(2026, 3, 12), Visit::Gap, "a day missed"},
        {at(2026, 3, 11, 8), at(2026, 3, 11, 20), Visit::NoChange, "earlier the same day"},
        {at(2026, 3, 12), at(2026, 3, 11), Visit::NoChange, "clock set back a day"},
        {at(2027, 1, 5), at(2026, 3, 11), Visit::NoChange, "clock set back a year"},
        {at(2024, 2, 29), at(2024, 3, 1), Visit::NextDay, "29 Feb -> 1 Mar (leap year)"},
        {at(2024, 2, 28), at(2024, 3, 1), Visit::Gap, "28 Feb -> 1 Mar in a leap year skips the 29th"},
        {at(2026, 2, 28), at(2026, 3, 1), Visit::NextDay, "28 Feb -> 1 Mar in a common year"},
        {at(2026, 4, 30), at(2026, 5, 1), Visit::NextDay, "30 Apr -> 1 May"},
        {at(2026, 4, 29), at(2026, 5, 1), Visit::Gap, "29 Apr -> 1 May"},
        {at(2026, 1, 31), at(2026, 3, 1), Visit::Gap, "31 Jan -> 1 Mar"},
        {at(2025, 12, 31), at(2026, 1, 1), Visit::NextDay, "31 Dec -> 1 Jan"},
        {at(2025, 12, 30), at(2026, 1, 1), Visit::Gap, "30 Dec -> 1 Jan"},
        {at(2025, 1, 31), at(2026, 1, 1), Visit::Gap, "31 Jan 2025 -> 1 Jan 2026"},
        {at(2026, 3, 10, 23), at(2026, 3, 11, 0), Visit::NextDay, "late evening -> just after midnight"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyRewards::classify(c.today, c.last), c.expected) << c.why;
}

TEST(DailyRewardsLeaving, APauseOrQuitNeverMovesTheVisitPastAnUncheckedDay) {
    struct Case {
        const char* stored; // nullptr: absent
        LocalDateTime now;
        const char* expected;
    };
    // The stored visit survives only when it lies on an earlier date than now. With the game open
    // from 23:00 on the 10th to 8:00 on the 11th, writing the 11th would make the next check see
    // the same day, and the reward due for the 11th would be lost.
    const Case cases[] = {
        {nullptr, at(2026, 3, 11, 21), "2026-03-11T21:00:00"},               // no visit yet
        {"Tuesday", at(2026, 3, 11, 21), "2026-03-11T21:00:00"},             // unreadable
        {"2026-03-11T09:00:00", at(2026, 3, 11, 21), "2026-03-11T21:00:00"}, // later the same day
        {"2026-03-10T23:00:00", at(2026, 3, 11, 8), "2026-03-10T23:00:00"},  // open past midnight
        {"2026-03-14T09:00:00", at(2026, 3, 11, 21), "2026-03-11T21:00:00"}, // clock set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        wn::MemoryPreferenceStore prefs;
        if (c.stored) prefs.setString("VremeQuit", c.stored);
        DailyRewards::recordLeaving(prefs, c.now);
        EXPECT_EQ(prefs.getString("VremeQuit"), c.expected);
    }
}

TEST_F(DailyFixture, FreshStoreShowsNoPanelAndStoresDayZero) {
    open();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(prefs().hasKey("LevelReward"));
    EXPECT_EQ(prefs().getInt("LevelReward", -1), 0);
    // The first start is a visit, so the next day is day 1 wherever the game is left.
    EXPECT_EQ(prefs().getString("VremeQuit"), today.formatIso8601());
    // Opened again with no pause in between: the visit stored by the first start must be enough to
    // make this the next day, taking day 0 to day 1.
    today = at(2026, 3, 12);
    open();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(enabledDay(), 1);
}

TEST_F(DailyFixture, DueDaysPayTheirCoinsThroughCollect) {
    struct Case {
        LocalDateTime last;
        int storedDay;
        int expectedDay;
        int coins;
    };
    // With the default economy the days pay 20, 40, 60, 80 and 100 coins. A next-day visit moves
    // the stored day up by one, so 2 becomes 3 and pays 60, while 5 wraps to 1. From the 9th to
    // the 11th a day was missed, so a stored 2 also becomes 1.
    const Case cases[] = {
        {at(2026, 3, 10), 2, 3, 60}, // next day
        {at(2026, 3, 9), 2, 1, 20},  // a gap restarts the cycle, and still shows the panel
        {at(2026, 3, 10), 5, 1, 20}, // after day 5 comes day 1, not day 6
        {at(2026, 3, 10), 0, 1, 20}, // the day after the very first start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedDay);
        // Clears the coins of the case before as well, so each expected amount counts from 0. It
        // must come before lastVisit(), whose keys it would otherwise erase.
        prefs().deleteAll();
        lastVisit(c.last, c.storedDay);
        open();
        ASSERT_TRUE(panelShown());
        EXPECT_TRUE(daily->DailyReward->getComponent<wn::Animator>()->isInState(DailyRewards::arrivalState));
        EXPECT_EQ(enabledDay(), c.expectedDay);
        // The new day is stored when the panel shows, before anything is collected.
        EXPECT_EQ(prefs().getInt("LevelReward"), c.expectedDay);
        daily->Collect();
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.coins) << "paid at once, before the show";
        // One second after collecting, the panel must already be departing; 0.6 s more outlasts
        // the 0.4 s departing clip, so it is hidden by then.
        seconds(1.0);
        EXPECT_TRUE(
            daily->DailyReward->getComponent<wn::Animator>()->isInState(DailyRewards::departingState));
        seconds(0.6);
        EXPECT_FALSE(daily->DailyReward->activeSelf()) << "gone once it slid away";
    }
}

TEST_F(DailyFixture, ThePanelsWayOutCollectsWhatIsDueOnce) {
    struct Case {
        int storedDay;      // yesterday's day; today is the next one
        bool collectFirst;  // the day's own control before the way out
        bool waitInBetween; // ... and the panel slid away before the way out
        int coins;
    };
    // The day due is the stored day plus one: a stored 2 pays day 3, 60 coins, and a stored 4 pays
    // day 5, 100 coins. The two cases that collect first are on day 2, so a second payment would
    // show as 80 instead of 40.
    const Case cases[] = {
        {2, false, false, 60},  // closing pays the day
        {4, false, false, 100}, // day 5 pays its 100, as its own control does
        {1, true, false, 40},   // closing during the payout adds nothing
        {1, true, true, 40},    // nor afterwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDay);
        prefs().deleteAll();
        lastVisit(at(2026, 3, 10), c.storedDay);
        open();
        ASSERT_TRUE(panelShown());
        if (c.collectFirst) {
            if (c.storedDay + 1 == 5)
                daily->TakeReward();
            else
                daily->Collect();
        }
        // Long enough for the payout and the departure to finish, so the calls below meet a panel
        // that is already hidden.
        if (c.waitInBetween) seconds(1.8);
        // Called twice in a row, as by a double tap; the second call must not pay again.
        daily->collectAndClose();
        daily->collectAndClose();
        seconds(1.0);
        EXPECT_EQ(prefs().getInt("CoinsCount"), c.coins);
        // This holds in the last case too, where the panel was hidden before the way out was used:
        // closing must not bring it back into another state.
        EXPECT_TRUE(
            daily->DailyReward->getComponent<wn::Animator>()->isInState(DailyRewards::departingState));
        seconds(0.8);
        EXPECT_FALSE(daily->DailyReward->activeSelf());
    }
}

TEST_F(DailyFixture, PastDaysOfTheStreakShowCollected) {
    lastVisit(at(2026, 3, 10), 2);
    open();
    ASSERT_EQ(enabledDay(), 3);
    EXPECT_EQ(daily->streakText->text, "Day 3 of 5");
    // One character per day, day 1 first: x where the mark is active and a dot where it is not.
    auto marks = [&] {
        std::string shown;
        for (wn::SceneObject* m : daily->collectedMarks)
            shown += m->activeSelf() ? 'x' : '.';
        return shown;
    };
    EXPECT_EQ(marks(), "xx...");
    daily->Collect();
    EXPECT_EQ(marks(), "xxx..") << "today joins them once paid";
    // Index 2 is day 3, the day just collected.
    EXPECT_FALSE(daily->collectBtns[2]->activeSelf());
    // A gap starts over: nothing collected yet.
    prefs().deleteAll();
    // The 8th to the 11th is a gap, so the stored day 4 counts for nothing and the streak starts
    // at day 1.
    lastVisit(at(2026, 3, 8), 4);
    open();
    EXPECT_EQ(daily->streakText->text, "Day 1 of 5");
    EXPECT_EQ(marks(), ".....");
}

TEST_F(DailyFixture, SameDayOrClockSetBackShowsNothingAndStoresNothing) {
    // One visit earlier today and one three days ahead. Opening must leave even the later date
    // alone; only leaving the game replaces it, as the recordLeaving cases show.
    for (LocalDateTime last : {at(2026, 3, 11, 7), at(2026, 3, 14)}) {
        prefs().deleteAll();
        lastVisit(last, 3);
        open();
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(prefs().getInt("LevelReward"), 3);
        EXPECT_EQ(prefs().getString("VremeQuit"), last.formatIso8601());
    }
}

TEST_F(DailyFixture, DayFourCollectedTwicePaysOnce) {
    lastVisit(at(2026, 3, 10), 3);
    open();
    ASSERT_EQ(enabledDay(), 4);
    // Three attempts through both methods must add up to one payment of 80, day 4's amount.
    daily->Collect();
    daily->Collect();
    daily->TakeReward();
    seconds(1.5);
    EXPECT_EQ(prefs().getInt("CoinsCount"), 80);
}

TEST_F(DailyFixture, DayFivePaysThroughTakeRewardButNotThroughCollect) {
    // Collect on day 5 still completes the reward but adds no coins; the 100 come only through
    // TakeReward.
    for (bool take : {false, true}) {
        prefs().deleteAll();
        lastVisit(at(2026, 3, 10), 4);
        open();
        ASSERT_EQ(enabledDay(), 5);
        if (take)
            daily->TakeReward();
        else
            daily->Collect();
        seconds(1.5);
        EXPECT_TRUE(daily->rewardCompleted);
        EXPECT_EQ(prefs().getInt("CoinsCount"), take ? 100 : 0);
    }
}

TEST_F(DailyFixture, TheDaysPayWhatTheEconomyFileSays) {
    Economy e;
    // The third entry is day 3's, so the payout is 3 coins instead of the default 60.
    e.dailyRewards = {1, 2, 3, 4, 5};
    Economy::install(e);
    lastVisit(at(2026, 3, 10), 2);
    open();
    ASSERT_EQ(enabledDay(), 3);
    daily->Collect();
    seconds(1.5);
    // An installed economy is shared by the whole process, so the defaults go back for the tests
    // that follow.
    Economy::install(Economy{});
    EXPECT_EQ(prefs().getInt("CoinsCount"), 3);
}

TEST_F(DailyFixture, AStoredDayOutsideTheTablePaysNothing) {
    lastVisit(at(2026, 3, 11), 6);
    open();
    // Set by hand because a visit earlier today offers no day. Day 6 lies past the five entries of
    // the table, so the payout must complete with nothing added instead of reading beyond its end.
    daily->LevelReward = 6;
    daily->TakeReward();
    seconds(1.5);
    EXPECT_TRUE(daily->rewardCompleted);
    EXPECT_EQ(prefs().getInt("CoinsCount"), 0);
}

TEST_F(DailyFixture, AnUnreadableLastVisitShowsNothingUntilTheNextVisitReplacesIt) {
    // Includes a plain word, a space where the T belongs, and 30 February, which has the right
    // form but is no real date.
    for (const char* damaged : {"Tuesday", "2026-03-10 12:00:00", "2026-02-30T10:00:00", ""}) {
        SCOPED_TRACE(damaged);
        prefs().deleteAll();
        prefs().setString("VremeQuit", damaged);
        prefs().setInt("LevelReward", 2);
        // Created before open() so that it catches the message naming the key, which is logged
        // during the daily check.
        wn::log::Capture cap;
        open();
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(cap.contains("VremeQuit"));
        EXPECT_EQ(prefs().getString("VremeQuit"), damaged) << "nothing stored";
        EXPECT_EQ(prefs().getInt("LevelReward"), 2);
        // Leaving overwrites a visit that cannot be read, so the damage lasts no longer than one
        // session.
        engine.pause(true);
        engine.pause(false);
        EXPECT_EQ(prefs().getString("VremeQuit"), today.formatIso8601()) << "the next visit replaces it";
    }
}

TEST_F(DailyFixture, VisitsAreRecordedInIso8601AtPauseAndReadBack) {
    open();
    // Still the date of the first visit, so leaving may move the stored time on to 21:00.
    today = at(2026, 3, 11, 21);
    engine.pause(true);
    std::string stored = prefs().getString("VremeQuit");
    EXPECT_EQ(stored, "2026-03-11T21:00:00");
    EXPECT_EQ(LocalDateTime::parseIso8601(stored), today);
    engine.pause(false);
    today = at(2026, 3, 12, 9);
    open();
    EXPECT_TRUE(panelShown()) << "the recorded visit reads back as yesterday";
}

TEST_F(DailyFixture, ShowingThePanelRecordsTheVisitAtOnce) {
    lastVisit(at(2026, 3, 10), 1);
    open();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(prefs().getString("VremeQuit"), today.formatIso8601());
    // The same day again (the game was killed before any quit): nothing due.
    open();
    // The visit stored with the panel makes this the same day. Had it not been stored, the check
    // would have counted the 10th as yesterday again and moved the day on to 3.
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(prefs().getInt("LevelReward"), 2);
}

// The kill itself: the store file as it stood on disk right after the panel
// showed, opened by a new game on the same day, shows no panel.
TEST(DailyRewardsKill, PanelShownThenKilledThenRestartedSameDayShowsNothing) {
    namespace fs = std::filesystem;
    wn::log::setEchoToStderr(false);
    // The process id keeps test runs going on at the same time apart, and the folder is emptied
    // first in case an earlier run with that id left files behind.
    fs::path base = fs::temp_directory_path() / ("wn-daily-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::path live = base / "live", copy = base / "copy";
    fs::create_directories(live);
    fs::create_directories(copy);
    LocalDateTime today = at(2026, 3, 11);
    // Runs one whole game session over dir. The result comes back through shown because ASSERT
    // macros need a function returning void, and a failed one leaves only this lambda, with shown
    // perhaps untouched.
    auto run = [&](const fs::path& dir, bool& shown, auto before) {
        wn::EngineConfig c = DailyFixture::config();
        // Turns the in-memory store off, so that the preferences live in files under dataDir that
        // can be copied.
        c.memoryPrefs = false;
        c.dataDir = dir;
        wn::Engine engine(c);
        std::string why;
        ASSERT_TRUE(engine.init(&why)) << why;
        engine.platform().setClock([&] { return today; });
        // Must run before the scene loads, because the daily check reads the seeded keys at its
        // start.
        before(engine.prefs());
        DailyRewards* d = nullptr;
        engine.scenes().registerScene("Daily", [&](wn::Scene& s) {
            wn::SceneObject& root = s.createObject("Root", true);
            wn::SceneObject& panel = root.addChild(DailyRewards::panelName, true);
            panel.setActive(false);
            d = &root.addComponent<DailyRewards>();
            d->DailyReward = &panel;
        });
        ASSERT_TRUE(engine.scenes().loadSceneNow("Daily", &why)) << why;
        engine.step(1.0 / 60.0);
        shown = d->panelShown();
        // What a kill leaves: the files as they are now, before any quit.
        if (dir == live)
            for (const auto& e : fs::directory_iterator(live))
                if (e.path().filename().string().rfind("prefs.sqlite3", 0) == 0)
                    fs::copy_file(e.path(), copy / e.path().filename(), fs::copy_options::overwrite_existing);
        // Comes after the copy, so that nothing written on the way out reaches it. The copy
        // matches by prefix because SQLite may keep side files next to the database, such as a
        // write-ahead log holding commits that are not yet in the main file.
        engine.shutdown();
    };
    // Each starts at the value its expectation rejects, so a run that stops early cannot pass.
    bool first = false, second = true;
    run(live, first, [&](wn::PreferenceStore& p) {
        p.setString("VremeQuit", at(2026, 3, 10).formatIso8601());
        p.setInt("LevelReward", 1);
        p.save();
    });
    EXPECT_TRUE(first);
    // Seeds nothing: this session may know only what the copied files hold, which must include
    // today's visit.
    run(copy, second, [](wn::PreferenceStore&) {});
    EXPECT_FALSE(second);
    fs::remove_all(base);
    wn::log::setEchoToStderr(true);
}

} // namespace
