// Another process holds the store's write lock (a backup tool, the sqlite3
// shell): frames must not wait for it. The writes stay pending and land on a
// later frame once the lock is free.
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using wn::SqlitePreferenceStore;

namespace {

// Forks a process that takes the file's write lock, says so on the pipe and
// keeps the lock for `holdMs` before it lets go.
pid_t holdWriteLock(const std::string& path, int holdMs) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ::_exit(2);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
        char ready = 1;
        if (::write(fds[1], &ready, 1) != 1) ::_exit(4);
        ::usleep(useconds_t(holdMs) * 1000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(0);
    }
    ::close(fds[1]);
    char ready = 0;
    bool ok = pid > 0 && ::read(fds[0], &ready, 1) == 1;
    ::close(fds[0]);
    return ok ? pid : -1;
}

TEST(SqliteLocked, AFrameNeverWaitsForAnotherProcesssLock) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    wn::log::Capture log;
    SqlitePreferenceStore store(dir.path());
    store.setInt("CoinsCount", 10);
    ASSERT_TRUE(store.save());

    // Held for less than the old two-second busy wait: a frame that waited
    // would get the lock and commit, one that does not wait cannot.
    pid_t holder = holdWriteLock(store.path(), 600);
    ASSERT_GT(holder, 0);
    const std::uint64_t commitsBefore = store.commitCount();
    store.setInt("CoinsCount", 25);
    store.flushFrame();
    EXPECT_EQ(store.commitCount(), commitsBefore) << "the frame waited for the lock";
    EXPECT_FALSE(store.writingToDisk());
    EXPECT_EQ(store.getInt("CoinsCount"), 25);
    store.setInt("KeyCount", 2);
    EXPECT_FALSE(store.save()) << "an explicit save during play does not wait either";

    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int frame = 0; frame < 500 && !store.writingToDisk(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        store.flushFrame();
    }
    EXPECT_TRUE(store.writingToDisk());
    EXPECT_EQ(log.count("keeping the values in memory"), 1) << log.all();
    EXPECT_EQ(log.count("is being written again"), 1) << log.all();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &s, nullptr),
              SQLITE_OK);
    std::string rows;
    while (sqlite3_step(s) == SQLITE_ROW)
        rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "=" +
                std::to_string(sqlite3_column_int(s, 1)) + ";";
    sqlite3_finalize(s);
    sqlite3_close(db);
    EXPECT_EQ(rows, "CoinsCount=25;KeyCount=2;");
}

} // namespace
