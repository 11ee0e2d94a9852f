// How writes reach the file: one transaction per frame that wrote something,
// nothing before the frame ends, and what a process that dies keeps.
#include "ChildProcess.h"
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <memory>

using wn::PreferenceStore;
using wn::SqlitePreferenceStore;

namespace {

// Rows as another connection sees them: what is really committed.
int committedRows(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or the table is missing, so a failed look is never
    // mistaken for an empty table, which gives 0.
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            rows = sqlite3_column_int(s, 0);
        // The statement has to be finalized before the close, or sqlite3_close refuses with
        // SQLITE_BUSY and the connection stays open.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

TEST(SqliteBatching, EachFrameThatWritesCommitsOnce) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    SqlitePreferenceStore store(dir.path());
    struct Frame {
        const char* name;
        std::function<void(PreferenceStore&)> writes;
        std::uint64_t commits;
    };
    // The frames share one store and build on each other, so their order matters: "the same values
    // again" costs no commit only because the first frame already stored 0 to 49 under k0 to k49.
    const Frame frames[] = {
        {"fifty writes",
         [](PreferenceStore& s) {
             for (int i = 0; i < 50; ++i)
                 s.setInt("k" + std::to_string(i), i);
         },
         1},
        {"nothing written", [](PreferenceStore&) {}, 0},
        {"the same values again",
         [](PreferenceStore& s) {
             for (int i = 0; i < 50; ++i)
                 s.setInt("k" + std::to_string(i), i);
         },
         0},
        {"one key written many times",
         [](PreferenceStore& s) {
             for (int i = 0; i < 20; ++i)
                 s.setInt("CoinsCount", i);
         },
         1},
        {"delete all and a write",
         [](PreferenceStore& s) {
             s.deleteAll();
             s.setString("once_in_life", "sds");
         },
         1},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // The counter runs on over the store's whole life, so only the difference belongs to this
        // frame.
        std::uint64_t before = store.commitCount();
        f.writes(store);
        store.flushFrame();
        EXPECT_EQ(store.commitCount() - before, f.commits);
    }
    // Before the last frame there were 51 rows, k0 to k49 and CoinsCount. The delete and the write
    // after it land in one commit, which leaves once_in_life alone.
    EXPECT_EQ(committedRows(store.path()), 1);
}

TEST(SqliteBatching, NothingReachesTheFileBeforeTheFrameEnds) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    SqlitePreferenceStore store(dir.path());
    for (int i = 0; i < 50; ++i)
        store.setInt("k" + std::to_string(i), i);
    // Zero rather than -1 also shows that opening the store has already created the table.
    EXPECT_EQ(committedRows(store.path()), 0);
    store.flushFrame();
    EXPECT_EQ(committedRows(store.path()), 50);
    store.deleteAll();
    // A delete waits for the end of the frame just as a write does, so the other connection still
    // sees the old 50 rows.
    EXPECT_EQ(committedRows(store.path()), 50);
    store.flushFrame();
    EXPECT_EQ(committedRows(store.path()), 0);
}

// A child writes one frame and flushes it, writes a second, then ends one of
// these ways; the next start must find the first frame always, and the
// second only when it was committed.
TEST(SqliteBatching, WhatAProcessLeavesBehindWhenItEnds) {
    wn::log::setEchoToStderr(false);
    struct Ending {
        const char* name;
        // Takes the owning pointer by reference so that an ending can destroy the store, as the
        // orderly quit does with reset().
        std::function<void(std::unique_ptr<SqlitePreferenceStore>&)> end;
        bool secondFrameKept;
    };
    const Ending endings[] = {
        {"saved, then killed", [](auto& s) { s->save(); }, true},
        {"frame flushed, then killed", [](auto& s) { s->flushFrame(); }, true},
        {"orderly quit", [](auto& s) { s.reset(); }, true},
        {"killed in the middle of the frame", [](auto&) {}, false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        TempDir dir;
        int status = runInChild([&] {
            auto store = std::make_unique<SqlitePreferenceStore>(dir.path());
            store->setInt("first", 1);
            store->setString("story_at_game_start", "ss");
            store->flushFrame();
            store->setInt("second", 2);
            // Overwriting a key of the first frame shows whether the second landed whole: either
            // first is 10 and second exists, or first is still 1 and second is absent.
            store->setInt("first", 10);
            e.end(store);
            ::raise(SIGKILL);
            return 0;
        });
        // SIGKILL cannot be caught, so no destructor gets to flush the store. The expected status
        // is 128 + 9 = 137; a child that reached its return 0 would fail here.
        EXPECT_EQ(status, 128 + SIGKILL);
        // Capturing starts before the store is opened, because a complaint about the file would be
        // logged while opening it.
        wn::log::Capture log;
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.getString("story_at_game_start"), "ss");
        EXPECT_EQ(store.getInt("first"), e.secondFrameKept ? 10 : 1);
        EXPECT_EQ(store.hasKey("second"), e.secondFrameKept);
        EXPECT_FALSE(log.contains("Preferences:")) << log.all();
    }
}

} // namespace
