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
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using wn::SqlitePreferenceStore;

namespace {

// A second process that holds the file's write lock until release().
class LockHolder {
  public:
    explicit LockHolder(const std::string& path) {
        int ready[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ::_exit(2);
            if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
            char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(4);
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
        held_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool held() const { return held_; }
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

struct QuitWhileLocked : ::testing::Test {
    void SetUp() override { wn::log::setEchoToStderr(false); }
    std::string unsaved() const { return dir.file(SqlitePreferenceStore::unsavedFileName); }
    // The stored rows as a plain reader of the file sees them.
    std::string rowsInFile() const {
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
    TempDir dir;
};

TEST_F(QuitWhileLocked, ProgressIsKeptAndMergedAtTheNextStart) {
    {
        SqlitePreferenceStore store(dir.path());
        store.setInt("LastUnlockedLevel", 3);
        store.setInt("KeyCount", 1);
        ASSERT_TRUE(store.save());
    }
    LockHolder holder(dir.file(SqlitePreferenceStore::fileName));
    ASSERT_TRUE(holder.held());
    {
        wn::log::Capture log;
        {
            SqlitePreferenceStore store(dir.path());
            EXPECT_EQ(store.getInt("LastUnlockedLevel"), 3);
            store.setInt("LastUnlockedLevel", 4);
            store.setInt("KeyCount", 2);
            store.setString("VremeQuit", "2026-03-11T08:00:00");
            store.flushFrame();
        }
        EXPECT_EQ(log.count("kept 3 unsaved value(s) in prefs.sqlite3.unsaved"), 1) << log.all();
    }
    ASSERT_TRUE(fs::exists(unsaved()));
    holder.release();
    EXPECT_EQ(rowsInFile(), "KeyCount=1;LastUnlockedLevel=3;") << "the file itself was never written";

    wn::log::Capture log;
    {
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(log.count("merged 3 value(s) that a quit could not write"), 1) << log.all();
        EXPECT_EQ(store.getInt("LastUnlockedLevel"), 4);
        EXPECT_EQ(store.getInt("KeyCount"), 2);
        EXPECT_EQ(store.getString("VremeQuit"), "2026-03-11T08:00:00");
        EXPECT_FALSE(fs::exists(unsaved())) << "removed once the merge is in the file";
        EXPECT_EQ(rowsInFile(), "KeyCount=2;LastUnlockedLevel=4;VremeQuit=2026-03-11T08:00:00;");
    }
    SqlitePreferenceStore again(dir.path());
    EXPECT_EQ(again.getInt("LastUnlockedLevel"), 4);
    EXPECT_EQ(log.count("merged"), 1) << "merged once only";
}

TEST_F(QuitWhileLocked, ALockMetOnlyAtTheQuitIsToldInOneLine) {
    wn::log::Capture log;
    {
        auto store = std::make_unique<SqlitePreferenceStore>(dir.path());
        store->setInt("CoinsCount", 15);
        ASSERT_TRUE(store->save());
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

TEST_F(QuitWhileLocked, ASecondFailedQuitBeforeTheMergeKeepsBothNewerWinning) {
    {
        SqlitePreferenceStore store(dir.path());
        store.setInt("CoinsCount", 100);
        ASSERT_TRUE(store.save());
    }
    LockHolder holder(dir.file(SqlitePreferenceStore::fileName));
    ASSERT_TRUE(holder.held());
    {
        SqlitePreferenceStore store(dir.path());
        store.setInt("CoinsCount", 115);
        store.setInt("KeyCount", 1);
    }
    wn::log::Capture log;
    {
        // The lock is still held: the merge reaches memory but not the file.
        SqlitePreferenceStore store(dir.path());
        EXPECT_EQ(store.getInt("CoinsCount"), 115);
        EXPECT_FALSE(store.writingToDisk());
        store.setInt("CoinsCount", 130);
        store.setString("Tut1Shown", "true");
    }
    EXPECT_EQ(log.count("kept 3 unsaved value(s)"), 1) << log.all();
    holder.release();

    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.getInt("CoinsCount"), 130);
    EXPECT_EQ(store.getInt("KeyCount"), 1);
    EXPECT_EQ(store.getString("Tut1Shown"), "true");
    EXPECT_FALSE(fs::exists(unsaved()));
    EXPECT_EQ(rowsInFile(), "CoinsCount=130;KeyCount=1;Tut1Shown=true;");
}

TEST_F(QuitWhileLocked, ADeleteAllIsKeptToo) {
    {
        SqlitePreferenceStore store(dir.path());
        store.setString("once_in_life", "sds");
        store.setInt("CoinsCount", 900);
        ASSERT_TRUE(store.save());
    }
    LockHolder holder(dir.file(SqlitePreferenceStore::fileName));
    ASSERT_TRUE(holder.held());
    {
        SqlitePreferenceStore store(dir.path());
        store.deleteAll();
        store.setInt("Stars", 0);
    }
    holder.release();
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.keys(), std::vector<std::string>{"Stars"});
    EXPECT_EQ(rowsInFile(), "Stars=0;");
}

TEST_F(QuitWhileLocked, NothingPendingLeavesNoSideFile) {
    {
        SqlitePreferenceStore store(dir.path());
        store.setInt("CoinsCount", 5);
        ASSERT_TRUE(store.save());
    }
    LockHolder holder(dir.file(SqlitePreferenceStore::fileName));
    ASSERT_TRUE(holder.held());
    wn::log::Capture log;
    {
        SqlitePreferenceStore store(dir.path());
        store.setInt("CoinsCount", 5); // the value it already holds
    }
    EXPECT_FALSE(fs::exists(unsaved()));
    EXPECT_EQ(log.count("Preferences:"), 0) << log.all();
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
    SqlitePreferenceStore again(dir.path());
    EXPECT_EQ(log.count("refused"), 1) << "said once, not at every start";
}

TEST_F(QuitWhileLocked, ALeftoverTemporaryIsIgnoredAndRemoved) {
    // A quit stopped half-way through keeping its changes.
    const std::string temporary = wn::UnsavedPreferences::temporaryPrefix(unsaved()) + "4242";
    std::ofstream(temporary, std::ios::binary) << "wordnest unsaved preferences 1\nint 10 4\nCoins";
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.keys(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(temporary));
}

} // namespace
