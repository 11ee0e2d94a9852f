#include "engine/prefs/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace wn {

DataFolderLock::DataFolderLock(const std::string& dataDir) {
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
    // so the lock is a harmless no-op there rather than a reason to refuse.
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
