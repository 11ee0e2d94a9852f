#pragma once
// One game process per data folder: two processes writing the same preference
// file would each overwrite the other's progress. The lock is an flock on a
// file in the data folder, held for the life of this object; the kernel drops
// it when the process dies, so a crash never leaves a stale lock behind.
#include <string>

namespace wn {

class DataFolderLock {
  public:
    static constexpr const char* fileName = "wordnest.lock";

    // Creates the data folder when missing and tries to take the lock at once.
    explicit DataFolderLock(const std::string& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool acquired() const { return fd_ >= 0; }
    // Another process holds the folder: the caller must refuse to run.
    bool heldElsewhere() const { return heldElsewhere_; }
    // Why the lock is not held; empty when it is. When the lock file cannot be
    // created at all (read-only folder) nothing else can write there either,
    // so callers may carry on after logging this.
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string error_;
};

} // namespace wn
