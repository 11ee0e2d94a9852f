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
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using wn::SqlitePreferenceStore;

namespace {

constexpr int kCannotDropRights = 77;
constexpr int kCannotMount = 78;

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

// Each start on a full disk leaves the 0-byte file SQLite created; none of
// them may be taken for a damaged store, and the first start with room is an
// ordinary first start.
TEST(DiskFull, RepeatedFirstStartsLeaveNoDamagedCopies) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    for (int start = 0; start < 3; ++start) {
        int status = runInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            ::getrlimit(RLIMIT_FSIZE, &none);
            none.rlim_cur = 0;
            CHILD_CHECK(::setrlimit(RLIMIT_FSIZE, &none) == 0);
            wn::log::Capture log;
            SqlitePreferenceStore store(dir.path());
            CHILD_CHECK(!store.writingToDisk());
            CHILD_CHECK(!log.contains("moved it aside"));
            return 0;
        });
        ASSERT_EQ(status, 0) << "start " << start;
    }
    wn::log::Capture log;
    SqlitePreferenceStore store(dir.path());
    EXPECT_TRUE(store.writingToDisk());
    EXPECT_FALSE(log.contains("Preferences:")) << log.all();
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// The disk fills in the middle of play and frees up again: every frame's
// writes must reach the file by later frames alone (no save, no quit: the
// child is killed), with one warning and one line of recovery.
TEST(DiskFull, FramesWrittenWhileFullLandOnceThereIsRoomAgain) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    constexpr int kFullFrames = 300;
    const std::string filler(2000, 'f');
    int reportFds[2];
    ASSERT_EQ(::pipe(reportFds), 0);
    int status = runInChild([&] {
        ::close(reportFds[0]);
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
        int f = 1;
        for (; f <= kFullFrames; ++f) {
            store.setString("f" + std::to_string(f), filler);
            store.setInt("frame", f);
            store.flushFrame();
            ::usleep(2000);
        }
        CHILD_CHECK(!store.writingToDisk());
        CHILD_CHECK(::setrlimit(RLIMIT_FSIZE, &old) == 0);
        // Room again: frames go on, and the store catches up on its own.
        for (int waited = 0; !store.writingToDisk() && waited < 2000; ++waited, ++f) {
            store.setInt("frame", f);
            store.flushFrame();
            ::usleep(2000);
        }
        CHILD_CHECK(store.writingToDisk());
        CHILD_CHECK(log.count("keeping the values in memory") == 1);
        CHILD_CHECK(log.count("is being written again") == 1);
        if (::write(reportFds[1], &f, sizeof f) != sizeof f) return 60;
        ::raise(SIGKILL);
        return 0;
    });
    ::close(reportFds[1]);
    int lastFrame = 0;
    ASSERT_EQ(::read(reportFds[0], &lastFrame, sizeof lastFrame), ssize_t(sizeof lastFrame));
    ::close(reportFds[0]);
    ASSERT_EQ(status, 128 + SIGKILL);
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.getString("small"), "kept");
    EXPECT_EQ(store.getInt("frame"), lastFrame - 1);
    int lost = 0;
    for (int f = 1; f <= kFullFrames; ++f)
        lost += store.getString("f" + std::to_string(f)) != filler;
    EXPECT_EQ(lost, 0) << "of " << kFullFrames << " frames written while the disk was full";
}

// A real full disk: the child mounts a small tmpfs of its own over the data
// folder and fills it. The store may have been opened before the disk filled
// (its file grows) or only after (SQLite then cannot even make its WAL index
// and says "disk I/O error"); either way the player's log must say the disk
// is full and what becomes of the progress.
class RealFullDisk : public ::testing::TestWithParam<bool> {};

TEST_P(RealFullDisk, IsNamedAsSuch) {
    wn::log::setEchoToStderr(false);
    const bool openedBeforeFull = GetParam();
    TempDir dir;
    int status = runInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=256k") != 0)
            return kCannotMount;
        const std::string filler = dir.file("filler");
        auto fillTheDisk = [&] {
            int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return false;
            const std::string chunk(4096, 'f');
            while (::write(fd, chunk.data(), chunk.size()) > 0) {
            }
            ::close(fd);
            return true;
        };
        wn::log::Capture log;
        std::optional<SqlitePreferenceStore> store;
        if (openedBeforeFull) {
            store.emplace(dir.path());
            store->setString("small", "kept");
            CHILD_CHECK(store->save());
        }
        CHILD_CHECK(fillTheDisk());
        if (!openedBeforeFull) store.emplace(dir.path());
        const std::string big(64 * 1024, 'x');
        store->setString("big", big);
        store->flushFrame();
        CHILD_CHECK(!store->save());
        CHILD_CHECK(!store->writingToDisk());
        const std::string said = "Preferences: cannot write " + store->path() +
                                 ": the disk is full (SQLITE_FULL); the unsaved progress is kept in memory "
                                 "and will be retried";
        if (log.count(said) != 1 || log.count("Preferences:") != 1) {
            std::fprintf(stderr, "log:\n%s", log.all().c_str());
            return 50;
        }
        CHILD_CHECK(store->getString("big") == big);
        ::unlink(filler.c_str());
        CHILD_CHECK(store->save());
        CHILD_CHECK(log.contains("is being written again"));
        return 0;
    });
    if (status == kCannotMount) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Opened, RealFullDisk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BeforeTheDiskFilled" : "OnAFullDisk"; });

} // namespace
