// Another process holds the store's write lock past the quit's wait: the
// progress in memory is kept beside the file and merged at the next start.
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/prefs/UnsavedPreferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using wn::SqlitePreferenceStore;

namespace {

// A second process that holds the file's write lock until release().
class LockHolder {
  public:
    // The lock is held by a forked child, so the store meets it as another process's lock. Two
    // pipes join the two sides: the child writes to `ready` once it has the lock, and it waits on
    // `done` until the parent closes its end.
    explicit LockHolder(const std::string& path) {
        int ready[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
        // Empties the stdio buffers first, so the child does not inherit a copy of output that is
        // still waiting to be printed.
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            // Opened only after the fork, because a SQLite connection must not be carried from one
            // process into another.
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ::_exit(2);
            // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
            // write. No row is changed, so the file's content stays as it was.
            if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
            char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(4);
            // Nothing is ever written to `done`: the read returns 0 when the parent closes its
            // end. A read interrupted by a signal is tried again, or the lock would be dropped
            // early.
            while (::read(done[0], &c, 1) < 0 && errno == EINTR) {
            }
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        release_ = done[1];
        char c = 0;
        // Waits until the child has the lock. If the child exits before that, the pipe closes and
        // the read gives 0 bytes, which leaves `held_` false. This works only because the parent
        // has closed its own copy of the write end.
        held_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool held() const { return held_; }
    // Closing the pipe wakes the child, and waiting for its exit means the lock is gone when this
    // returns. The destructor calls it too, so a test left early by an ASSERT still ends the
    // child; a second call does nothing.
    void release() {
        if (release_ < 0) return;
        ::close(release_);
        release_ = -1;
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

std::string unsavedIn(const TempDir& dir) {
    return dir.file(SqlitePreferenceStore::unsavedFileName);
}

// The stored rows as a plain reader of the file sees them.
std::string rowsIn(const TempDir& dir) {
    // Gives the rows as "key=value;" in key order. The file is opened read-only, so a missing one
    // is not created and yields "". Without a prefs table the statement stays null and the loop is
    // skipped.
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(dir.file(SqlitePreferenceStore::fileName).c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "=" +
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1)) + ";";
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

struct QuitWhileLocked : ::testing::Test {
    void SetUp() override { wn::log::setEchoToStderr(false); }
    std::string unsaved() const { return unsavedIn(dir); }
    std::string rowsInFile() const { return rowsIn(dir); }
    TempDir dir;
};

// A store saved while nothing holds its lock, then runs of the game that quit
// while another process holds it, then the next start once the lock is let go.
struct LockedQuitCase {
    const char* name;
    std::function<void(SqlitePreferenceStore&)> saved;
    // Each entry gets a store of its own, which is destroyed right after it.
    std::vector<std::function<void(SqlitePreferenceStore&)>> whileLocked; // each one start to quit
    const char* quitSays;  // what the locked quits log once; "" when they have nothing to keep
    const char* startSays; // what the next start logs once; "" when it has nothing to merge
    std::function<void(const SqlitePreferenceStore&)> afterStart; // checks the values the next start reads
    const char* rowsAfter;                                        // the file once that start has written it
};

TEST_F(QuitWhileLocked, WhatALockedQuitKeepsReachesTheFileAtTheNextStart) {
    const LockedQuitCase cases[] = {
        {"progress",
         [](SqlitePreferenceStore& s) {
             s.setInt("LastUnlockedLevel", 3);
             s.setInt("KeyCount", 1);
         },
         {[](SqlitePreferenceStore& s) {
             // Another process's write lock does not keep the store from reading what was saved.
             EXPECT_EQ(s.getInt("LastUnlockedLevel"), 3);
             s.setInt("LastUnlockedLevel", 4);
             s.setInt("KeyCount", 2);
             s.setString("VremeQuit", "2026-03-11T08:00:00");
             s.flushFrame();
         }},
         "kept 3 unsaved value(s) in prefs.sqlite3.unsaved",
         "merged 3 value(s) that a quit could not write",
         [](const SqlitePreferenceStore& s) {
             EXPECT_EQ(s.getInt("LastUnlockedLevel"), 4);
             EXPECT_EQ(s.getInt("KeyCount"), 2);
             EXPECT_EQ(s.getString("VremeQuit"), "2026-03-11T08:00:00");
         },
         "KeyCount=2;LastUnlockedLevel=4;VremeQuit=2026-03-11T08:00:00;"},
        {"a second failed quit before the merge, the newer value winning",
         [](SqlitePreferenceStore& s) { s.setInt("CoinsCount", 100); },
         {[](SqlitePreferenceStore& s) {
              // This quit keeps two values, CoinsCount and KeyCount. The next run replaces
              // CoinsCount and adds Tut1Shown, so its quit keeps three, and "kept 3" is logged
              // once over both runs.
              s.setInt("CoinsCount", 115);
              s.setInt("KeyCount", 1);
          },
          // The lock is still held: the merge reaches memory but not the file.
          [](SqlitePreferenceStore& s) {
              EXPECT_EQ(s.getInt("CoinsCount"), 115);
              EXPECT_FALSE(s.writingToDisk());
              s.setInt("CoinsCount", 130);
              s.setString("Tut1Shown", "true");
          }},
         "kept 3 unsaved value(s)",
         "merged 3 value(s) that a quit could not write",
         [](const SqlitePreferenceStore& s) {
             EXPECT_EQ(s.getInt("CoinsCount"), 130);
             EXPECT_EQ(s.getInt("KeyCount"), 1);
             EXPECT_EQ(s.getString("Tut1Shown"), "true");
         },
         "CoinsCount=130;KeyCount=1;Tut1Shown=true;"},
        {"a delete-all",
         [](SqlitePreferenceStore& s) {
             s.setString("once_in_life", "sds");
             s.setInt("CoinsCount", 900);
         },
         {[](SqlitePreferenceStore& s) {
             // Both saved keys go and only Stars is set afterwards, hence one value and a
             // delete-all. Without the delete-all in the side file, the old rows would still be
             // there after the merge.
             s.deleteAll();
             s.setInt("Stars", 0);
         }},
         "kept 1 unsaved value(s) and a delete-all",
         "merged 1 value(s) and a delete-all",
         [](const SqlitePreferenceStore& s) { EXPECT_EQ(s.keys(), std::vector<std::string>{"Stars"}); },
         "Stars=0;"},
        {"nothing pending",
         [](SqlitePreferenceStore& s) { s.setInt("CoinsCount", 5); },
         {[](SqlitePreferenceStore& s) { s.setInt("CoinsCount", 5); }}, // the value it already holds
         "",
         "",
         [](const SqlitePreferenceStore& s) { EXPECT_EQ(s.getInt("CoinsCount"), 5); },
         "CoinsCount=5;"},
    };
    for (const LockedQuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so no side file or row carries over from the one before.
        TempDir caseDir;
        {
            SqlitePreferenceStore store(caseDir.path());
            c.saved(store);
            ASSERT_TRUE(store.save());
        }
        // Read before the lock is taken, to show later that the locked quits left the file alone.
        const std::string savedRows = rowsIn(caseDir);
        LockHolder holder(caseDir.file(SqlitePreferenceStore::fileName));
        ASSERT_TRUE(holder.held());
        {
            // One capture spans all the locked runs, so the counts below are totals over them.
            wn::log::Capture log;
            for (const auto& run : c.whileLocked) {
                // The end of the loop body destroys the store, and that is the quit.
                SqlitePreferenceStore store(caseDir.path());
                run(store);
            }
            if (*c.quitSays)
                EXPECT_EQ(log.count(c.quitSays), 1) << log.all();
            else
                EXPECT_EQ(log.count("Preferences:"), 0) << log.all();
        }
        // The side file must exist exactly when the case expects something to be kept.
        EXPECT_EQ(fs::exists(unsavedIn(caseDir)), *c.quitSays != 0);
        holder.release();
        EXPECT_EQ(rowsIn(caseDir), savedRows) << "the file itself was never written";

        // Stays open over both starts below, so the last check can tell whether the second one
        // merged again.
        wn::log::Capture log;
        {
            SqlitePreferenceStore store(caseDir.path());
            if (*c.startSays) {
                EXPECT_EQ(log.count(c.startSays), 1) << log.all();
            }
            c.afterStart(store);
            // Checked while the store is still open: the merge must reach the file during the
            // start and not wait for the next quit.
            EXPECT_FALSE(fs::exists(unsavedIn(caseDir))) << "removed once the merge is in the file";
            EXPECT_EQ(rowsIn(caseDir), c.rowsAfter);
        }
        // The side file is gone by now, so these values can come only from the database.
        SqlitePreferenceStore again(caseDir.path());
        c.afterStart(again);
        EXPECT_EQ(log.count("merged"), *c.startSays ? 1 : 0) << "merged once only";
    }
}

TEST_F(QuitWhileLocked, ALockMetOnlyAtTheQuitIsToldInOneLine) {
    wn::log::Capture log;
    {
        // Held by pointer so that it can be destroyed while the lock is held. Left to the end of
        // the block, the holder, declared later, would go first and free the lock.
        auto store = std::make_unique<SqlitePreferenceStore>(dir.path());
        store->setInt("CoinsCount", 15);
        ASSERT_TRUE(store->save());
        // 15 is in the file and 30 only in memory, so reading 30 at the end shows that the side
        // file was merged.
        store->setInt("CoinsCount", 30);
        LockHolder holder(store->path());
        ASSERT_TRUE(holder.held());
        store.reset(); // the quit
    }
    EXPECT_EQ(log.count("Preferences:"), 1) << log.all();
    EXPECT_EQ(log.count("at quit (database is locked); kept 1 unsaved value(s)"), 1) << log.all();
    SqlitePreferenceStore again(dir.path());
    EXPECT_EQ(again.getInt("CoinsCount"), 30);
}

TEST_F(QuitWhileLocked, ADamagedSideFileIsRefusedAndTheStoreLeftAlone) {
    {
        SqlitePreferenceStore store(dir.path());
        store.setInt("CoinsCount", 40);
        ASSERT_TRUE(store.save());
    }
    wn::UnsavedPreferences kept;
    kept.values["CoinsCount"] = std::int32_t(9999);
    std::string bytes = kept.encode();
    // Cuts the newline and the last four digits of the hash, leaving the entry itself whole. Were
    // it merged all the same, 9999 would show up in place of 40.
    bytes.resize(bytes.size() - 5);
    std::ofstream(unsaved(), std::ios::binary) << bytes;

    wn::log::Capture log;
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.getInt("CoinsCount"), 40);
        EXPECT_EQ(log.count("refused prefs.sqlite3.unsaved"), 1) << log.all();
        EXPECT_EQ(log.count("Preferences:"), 1) << log.all();
    }
    EXPECT_FALSE(fs::exists(unsaved()));
    EXPECT_TRUE(fs::exists(unsaved() + ".damaged")) << "kept for whoever wants to look";
    EXPECT_EQ(rowsInFile(), "CoinsCount=40;");
    // The capture is still open, so a count of 1 means this second start added no refusal.
    SqlitePreferenceStore again(dir.path());
    EXPECT_EQ(log.count("refused"), 1) << "said once, not at every start";
}

TEST_F(QuitWhileLocked, ALeftoverTemporaryIsIgnoredAndRemoved) {
    // A quit stopped half-way through keeping its changes.
    const std::string temporary = wn::UnsavedPreferences::temporaryPrefix(unsaved()) + "4242";
    // The entry promises a key of 10 bytes and a value of 4, but the file stops after the 5 bytes
    // "Coins".
    std::ofstream(temporary, std::ios::binary) << "wordnest unsaved preferences 1\nint 10 4\nCoins";
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.keys(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(temporary));
}

} // namespace
