// Leaving the game in a room counts as a visit for the daily rewards: going to
// the background and quitting both record "VremeQuit" (never past a day whose
// check has not run), and the recorder that does it survives the scene
// changes between rooms, one copy only.
#include "LocationFixture.h"

#include "engine/platform/Platform.h"
#include "game/engagement/DailyVisitRecorder.h"

using wn::LocalDateTime;

namespace {

LocalDateTime at(int y, int m, int d, int hour) {
    return *LocalDateTime::make(y, m, d, hour, 0, 0);
}

} // namespace

TEST_F(LocationFixture, LeavingTheGameInARoomRecordsTheVisit) {
    LocalDateTime now = at(2026, 3, 11, 9);
    engine.platform().setClock([&] { return now; });
    open();
    ASSERT_NE(DailyVisitRecorder::Instance, nullptr);
    ASSERT_FALSE(prefs().hasKey("VremeQuit"));

    now = at(2026, 3, 11, 21);
    engine.pause(true);
    EXPECT_EQ(prefs().getString("VremeQuit"), "2026-03-11T21:00:00") << "going to the background";
    engine.pause(false);
    // Left open past midnight: the new day has had no check, so it stays due.
    now = at(2026, 3, 12, 8);
    engine.pause(true);
    EXPECT_EQ(prefs().getString("VremeQuit"), "2026-03-11T21:00:00");
    engine.pause(false);

    // The room loaded again after this morning's check: still one recorder,
    // and the quit is recorded.
    prefs().setString("VremeQuit", "2026-03-12T07:00:00");
    DailyVisitRecorder* recorder = DailyVisitRecorder::Instance;
    open();
    EXPECT_EQ(DailyVisitRecorder::Instance, recorder);
    std::string atQuit;
    engine.beforeClose = [&] { atQuit = prefs().getString("VremeQuit"); };
    engine.shutdown();
    EXPECT_EQ(atQuit, "2026-03-12T08:00:00") << "quitting";
}
