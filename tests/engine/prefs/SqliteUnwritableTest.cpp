// A store that cannot write keeps the game running from memory, says so once,
// and loses nothing that was already on disk.
#include "ChildProcess.h"
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using wn::SqlitePreferenceStore;

namespace {

constexpr int kCannotDropRights = 77;

// Children report the first check that failed by its line.
#define CHILD_CHECK(cond)                                                                                    \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "child check failed at line %d: %s\n", __LINE__, #cond);                    \
            return __LINE__ % 64 + 1;                                                                        \
        }                                                                                                    \
    } while (0)

// Root writes through any permission bits, so a test run as root drops to
// nobody before it meets the read-only folder.
bool dropRootRights() {
    if (::geteuid() != 0) return true;
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

class ReadOnlyFolder : public ::testing::TestWithParam<bool> {};

TEST_P(ReadOnlyFolder, KeepsRunningFromMemory) {
    wn::log::setEchoToStderr(false);
    const bool withSavedFile = GetParam();
    TempDir root;
    const std::string dir = root.file("data");
    fs::create_directory(dir);
    if (withSavedFile) {
        SqlitePreferenceStore s(dir);
        s.setInt("CoinsCount", 250);
        s.setString("once_in_life", "sds");
    }
    fs::permissions(root.path(), fs::perms(0755));
    fs::permissions(dir, fs::perms(0555));

    int status = runInChild([&] {
        if (!dropRootRights()) return kCannotDropRights;
        wn::log::Capture log;
        wn::DataFolderLock lock(dir);
        CHILD_CHECK(!lock.acquired() && !lock.heldElsewhere());
        SqlitePreferenceStore store(dir);
        CHILD_CHECK(!store.writingToDisk());
        CHILD_CHECK(store.getInt("CoinsCount") == (withSavedFile ? 250 : 0));
        CHILD_CHECK(store.getString("once_in_life") == (withSavedFile ? "sds" : ""));
        store.setInt("CoinsCount", 300);
        store.flushFrame();
        CHILD_CHECK(!store.save());
        store.setInt("KeyCount", 2);
        store.flushFrame();
        store.flushFrame();
        CHILD_CHECK(store.getInt("CoinsCount") == 300 && store.getInt("KeyCount") == 2);
        CHILD_CHECK(log.count("keeping the values in memory") == 1);
        CHILD_CHECK(!log.contains("moved it aside"));
        return 0;
    });
    if (status == kCannotDropRights) GTEST_SKIP() << "cannot drop root rights here";
    EXPECT_EQ(status, 0);

    fs::permissions(dir, fs::perms(0755));
    SqlitePreferenceStore after(dir);
    EXPECT_EQ(after.getInt("CoinsCount"), withSavedFile ? 250 : 0);
    EXPECT_FALSE(after.hasKey("KeyCount"));
}

INSTANTIATE_TEST_SUITE_P(SavedFile, ReadOnlyFolder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithSavedFile" : "Empty"; });

// A full disk is simulated with a file-size limit on the child: writes past
// it fail as they would on a full disk.
TEST(DiskFull, KeepsValuesInMemoryAndWritesThemOnceThereIsRoom) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    const std::string big(1 << 20, 'x');
    int status = runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        wn::log::Capture log;
        SqlitePreferenceStore store(dir.path());
        store.setString("small", "kept");
        CHILD_CHECK(store.save());

        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = 256 * 1024;
        CHILD_CHECK(::setrlimit(RLIMIT_FSIZE, &tight) == 0);
        store.setString("big", big);
        store.setInt("CoinsCount", 15);
        store.flushFrame();
        CHILD_CHECK(!store.writingToDisk());
        store.flushFrame();
        CHILD_CHECK(!store.save());
        CHILD_CHECK(log.count("keeping the values in memory") == 1);
        CHILD_CHECK(store.getString("big") == big && store.getInt("CoinsCount") == 15);

        CHILD_CHECK(::setrlimit(RLIMIT_FSIZE, &old) == 0);
        CHILD_CHECK(store.save());
        CHILD_CHECK(store.writingToDisk());
        CHILD_CHECK(log.contains("is being written again"));
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    wn::log::Capture log;
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.getString("small"), "kept");
    EXPECT_EQ(store.getString("big"), big);
    EXPECT_EQ(store.getInt("CoinsCount"), 15);
    EXPECT_FALSE(log.contains("Preferences:")) << log.all();
}

} // namespace
