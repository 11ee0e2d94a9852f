// The game killed at any moment: a child writes frame after frame and is
// killed with SIGKILL at random times. Every restart must open the file as it
// is (nothing moved aside) and find every frame the child finished, each one
// whole.
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using wn::SqlitePreferenceStore;

namespace {

// WORDNEST_CRASH_KILLS=1000 runs the long version by hand (scripts/long-checks);
// the default run keeps to a few seconds.
int killCount() {
    const char* env = std::getenv("WORDNEST_CRASH_KILLS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 30;
}
constexpr int kStringSlots = 40;

std::string frameKey(int f) {
    return "k" + std::to_string(f);
}
std::string slotKey(int f) {
    return "s" + std::to_string(f % kStringSlots);
}
// Long enough that a frame's commit spans several pages of the file, so some
// kills land while it is being written.
std::string slotValue(int f) {
    return "frame " + std::to_string(f) + std::string(3000, '.');
}

// One frame of the game: a new key, an overwritten string slot, a float and
// the frame number, all of which must land together or not at all.
[[noreturn]] void writeFramesUntilKilled(const std::string& dir, int reportFd) {
    wn::DataFolderLock lock(dir);
    if (!lock.acquired()) ::_exit(3);
    SqlitePreferenceStore store(dir);
    for (int f = store.getInt("frame") + 1;; ++f) {
        store.setInt(frameKey(f), f);
        store.setString(slotKey(f), slotValue(f));
        store.setFloat("half", float(f) * 0.5f);
        store.setInt("frame", f);
        store.flushFrame();
        if (::write(reportFd, &f, sizeof f) != sizeof f) ::_exit(4);
    }
}

TEST(SqliteCrash, EveryFinishedFrameSurvivesRandomKills) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int lastReported = 0;
    const int kills = killCount();
    int frames = 0, lost = 0, reopened = 0;

    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writeFramesUntilKilled(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << WEXITSTATUS(status);
        int f;
        while (::read(fds[0], &f, sizeof f) == sizeof f)
            lastReported = f;
        ::close(fds[0]);

        wn::log::Capture log;
        wn::DataFolderLock lock(dir.path());
        ASSERT_TRUE(lock.acquired()) << lock.error();
        SqlitePreferenceStore store(dir.path());
        EXPECT_FALSE(log.contains("Preferences:")) << log.all();
        const int frame = store.getInt("frame");
        lost += std::max(0, lastReported - frame);
        ++reopened;
        frames = frame;
        ASSERT_GE(frame, lastReported);
        // The child may have committed one frame it had no time to report.
        ASSERT_LE(frame, lastReported + 1);
        lastReported = frame;
        for (int i = 1; i <= frame; ++i)
            ASSERT_EQ(store.getInt(frameKey(i)), i) << "frame " << i;
        EXPECT_FALSE(store.hasKey(frameKey(frame + 1)));
        for (int i = std::max(1, frame - kStringSlots + 1); i <= frame; ++i)
            ASSERT_EQ(store.getString(slotKey(i)), slotValue(i));
        EXPECT_EQ(store.getFloat("half"), float(frame) * 0.5f);
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    EXPECT_GT(lastReported, 0) << "the children never got to write a frame";
    std::cout << "crash run: " << kills << " kills, " << reopened << " reopened, " << frames
              << " frames committed, " << lost << " finished frames lost\n";
}

} // namespace
