#include "engine/prefs/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's own one-tab guard (web/idbfs.js): whether another tab of this
// browser holds the data folder.
EM_JS(int, wn_data_folder_held_elsewhere, (), {
    var state = Module['wordnestStorage'];
    return state && state.heldElsewhere ? 1 : 0;
});
#endif

namespace wn {

DataFolderLock::DataFolderLock(const std::string& dataDir) {
#if defined(__EMSCRIPTEN__)
    if (wn_data_folder_held_elsewhere()) {
        heldElsewhere_ = true;
        error_ = "Wordnest is already open in another tab of this browser; close it there and reload.";
        return;
    }
#endif
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / fileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = "Could not create the lock file " + path + ": " + std::strerror(errno);
        return;
    }
    // In the browser flock always succeeds (emscripten's C library has nothing
    // to lock against): a tab is one process with its own copy of the folder,
    // and the page's Web Lock above stands in for it.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            heldElsewhere_ = true;
            error_ = "Another Wordnest is already running with the data folder " + dataDir;
        } else {
            error_ = "Could not lock the data folder " + dataDir + ": " + std::strerror(err);
        }
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace wn
