// When the data folder is flushed (one flush at a time, one more queued at
// most), when nothing may be flushed at all, and when the player is told,
// once, that progress is not being kept. Also the store's commit hook, which
// is what asks for the flushes.
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PersistentStorage.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using wn::PersistentStorage;

namespace {

// A storage whose flushes are only counted; the test answers them.
struct Fixture {
    PersistentStorage storage;
    int flushes = 0;
    int notices = 0;
    wn::PrefWatch watch;

    Fixture() {
        wn::log::setEchoToStderr(false);
        storage.setFlusher([this] { ++flushes; });
        watch = storage.watchNotice([this] { ++notices; });
    }
};

// One step of a run: an event, then what must hold after it.
enum class Ev { Request, Done, Failed };
struct Step {
    Ev event;
    int flushes;
    bool flushing;
    bool queued;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

TEST(PersistentStorage, FlushesOneAtATimeWithOneMoreQueued) {
    const Scenario scenarios[] = {
        {"a lone commit", {{Ev::Request, 1, true, false}, {Ev::Done, 1, false, false}}},
        {"commits during a flush queue exactly one more",
         {{Ev::Request, 1, true, false},
          {Ev::Request, 1, true, true},
          {Ev::Request, 1, true, true},
          {Ev::Request, 1, true, true},
          {Ev::Done, 2, true, false},
          {Ev::Done, 2, false, false}}},
        {"a failed flush still runs the queued one",
         {{Ev::Request, 1, true, false},
          {Ev::Request, 1, true, true},
          {Ev::Failed, 2, true, false},
          {Ev::Done, 2, false, false}}},
        {"an answer nobody waits for changes nothing",
         {{Ev::Done, 0, false, false},
          {Ev::Request, 1, true, false},
          {Ev::Done, 1, false, false},
          {Ev::Failed, 1, false, false}}},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        Fixture f;
        f.storage.loadFinished(true);
        int i = 0;
        for (const Step& st : sc.steps) {
            SCOPED_TRACE("step " + std::to_string(i++));
            if (st.event == Ev::Request) f.storage.requestFlush();
            if (st.event == Ev::Done) f.storage.flushFinished(true);
            if (st.event == Ev::Failed) f.storage.flushFinished(false, "QuotaExceededError");
            EXPECT_EQ(f.flushes, st.flushes);
            EXPECT_EQ(f.storage.flushing(), st.flushing);
            EXPECT_EQ(f.storage.flushQueued(), st.queued);
        }
    }
}

TEST(PersistentStorage, AFolderThatCouldNotBeLoadedIsNeverWrittenBack) {
    // Flushing the empty copy would replace what the browser may still hold.
    Fixture f;
    f.storage.requestFlush(); // a commit before the verdict waits for it
    f.storage.loadFinished(false, "the browser refused IndexedDB");
    f.storage.loadFinished(true); // the verdict is given once
    for (int i = 0; i < 3; ++i)
        f.storage.requestFlush();
    EXPECT_EQ(f.flushes, 0);
    EXPECT_FALSE(f.storage.flushQueued());
    EXPECT_FALSE(f.storage.keepsProgress());
    EXPECT_EQ(f.storage.failure(), "the browser refused IndexedDB");
    EXPECT_EQ(f.notices, 1);
    EXPECT_TRUE(f.storage.noticeDue());
}

TEST(PersistentStorage, ACommitBeforeTheVerdictIsFlushedOnceLoaded) {
    Fixture f;
    f.storage.requestFlush();
    f.storage.requestFlush();
    EXPECT_EQ(f.flushes, 0);
    f.storage.loadFinished(true);
    EXPECT_EQ(f.flushes, 1);
    EXPECT_TRUE(f.storage.keepsProgress());
    EXPECT_FALSE(f.storage.noticeDue());
}

TEST(PersistentStorage, TheNoticeIsDueOncePerRun) {
    struct Case {
        const char* name;
        bool loads;
        std::vector<bool> flushResults;
        bool keepsAtEnd;
    };
    const Case cases[] = {
        {"everything works", true, {true, true, true}, true},
        {"quota full after a good start", true, {true, false, false, false}, false},
        {"a failure, then writing works again", true, {false, true, false, true}, true},
        {"refused from the start", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.storage.loadFinished(c.loads, c.loads ? "" : "SecurityError");
        bool everFailed = !c.loads;
        for (bool ok : c.flushResults) {
            f.storage.requestFlush();
            f.storage.flushFinished(ok, ok ? "" : "QuotaExceededError");
            everFailed = everFailed || !ok;
            // The screen that shows the notice takes it as soon as it is due.
            if (f.storage.noticeDue()) f.storage.noticeGiven();
        }
        if (f.storage.noticeDue()) f.storage.noticeGiven();
        EXPECT_EQ(f.notices, everFailed ? 1 : 0);
        EXPECT_FALSE(f.storage.noticeDue());
        EXPECT_EQ(f.storage.keepsProgress(), c.keepsAtEnd);
        EXPECT_EQ(f.storage.failure().empty(), !everFailed);
    }
}

TEST(PersistentStorage, ANoticeGivenBeforeAFailureIsNotDueAgain) {
    // A screen that already told the player (say, the home screen at a
    // refused start) is not asked again when a flush fails later.
    Fixture f;
    f.storage.loadFinished(false, "blocked");
    ASSERT_TRUE(f.storage.noticeDue());
    f.storage.noticeGiven();
    EXPECT_FALSE(f.storage.noticeDue());
    EXPECT_EQ(f.notices, 1);
}

TEST(PersistentStorage, AnEndedWatchHearsNothing) {
    Fixture f;
    f.watch.reset();
    f.storage.loadFinished(false, "blocked");
    EXPECT_EQ(f.notices, 0);
    EXPECT_TRUE(f.storage.noticeDue()); // still due for whoever looks
}

TEST(PersistentStorage, WithoutAFlusherNothingIsAsked) {
    // The desktop: the folder is the disk.
    PersistentStorage storage;
    storage.loadFinished(true);
    storage.requestFlush();
    EXPECT_EQ(storage.flushesStarted(), 0u);
    EXPECT_TRUE(storage.keepsProgress());
    EXPECT_FALSE(storage.noticeDue());
}

TEST(SqliteCommitHook, RunsOncePerCommittedBatchAndForRetriesThatLand) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    wn::SqlitePreferenceStore store(dir.path());
    int hooks = 0;
    store.setCommitHook([&] { ++hooks; });

    store.setInt("CoinsCount", 1);
    store.setInt("KeyCount", 2);
    store.flushFrame();
    EXPECT_EQ(hooks, 1) << "one frame, one batch";
    store.flushFrame();
    EXPECT_TRUE(store.save());
    EXPECT_EQ(hooks, 1) << "nothing new to commit";
    store.setInt("CoinsCount", 5);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(hooks, 2) << "an explicit save commits";

    // Another connection holds the write lock: the frame's write stays pending.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("CoinsCount", 6);
    store.flushFrame();
    EXPECT_EQ(hooks, 2) << "a commit that failed is nothing to flush";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The retry after the pause lands, and that is a commit like any other.
    for (int i = 0; i < 100 && hooks == 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        store.flushFrame();
    }
    EXPECT_EQ(hooks, 3);
    EXPECT_TRUE(store.writingToDisk());
}

} // namespace
