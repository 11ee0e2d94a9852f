// Only one game process may use a data folder at a time.
#include "ChildProcess.h"
#include "TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/PrefsCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// The second lock is tried in a forked child because the rule is between processes. The child
// reports by exit status, 1 for the lock and 2 for the prefs command, as a failed EXPECT there
// would not reach the parent's results.
TEST(DataFolderLock, ASecondProcessIsRefusedWhileTheFirstRuns) {
    wn::log::setEchoToStderr(false);
    TempDir dir;
    const std::string expected = "Another Wordnest is already running with the data folder " + dir.path();
    {
        wn::DataFolderLock first(dir.path());
        ASSERT_TRUE(first.acquired()) << first.error();
        int status = runInChild([&] {
            wn::DataFolderLock second(dir.path());
            if (second.acquired() || !second.heldElsewhere() || second.error() != expected) {
                std::fprintf(stderr, "second lock: %s\n", second.error().c_str());
                return 1;
            }
            std::ostringstream out, err;
            // The command must meet the same lock: it returns 1, prints the same message and dumps
            // nothing.
            int rc = wn::runPrefsCommand(dir.path(), {"dump"}, out, err);
            if (rc != 1 || err.str() != expected + "\n" || !out.str().empty()) {
                std::fprintf(stderr, "prefs command: %d %s\n", rc, err.str().c_str());
                return 2;
            }
            return 0;
        });
        EXPECT_EQ(status, 0);
    }
    // The first lock was destroyed at the end of the block above, so a new process can now take
    // the folder.
    int status = runInChild([&] { return wn::DataFolderLock(dir.path()).acquired() ? 0 : 1; });
    EXPECT_EQ(status, 0) << "the lock must be free once its holder is gone";
}

TEST(DataFolderLock, CreatesAMissingDataFolder) {
    TempDir root;
    // Neither "new" nor "nested" exists yet, so the lock has to create both levels.
    const std::string dir = root.file("new/nested");
    wn::DataFolderLock lock(dir);
    EXPECT_TRUE(lock.acquired()) << lock.error();
    EXPECT_TRUE(lock.error().empty());
}

} // namespace
