#pragma once
// The player's store on disk: one SQLite file, prefs.sqlite3, in the data folder.
//
// Reads come from the in-memory map filled at open. Writes are batched: every
// key changed since the last flush goes to the file in ONE transaction when the
// app calls flushFrame() at the end of the frame; save() (explicit saves, pause
// and quit) commits and checkpoints before returning. The file runs in WAL mode
// with synchronous=NORMAL: a commit survives the process being killed at any
// moment (it is in the log before COMMIT returns) and the file can never be
// left half-written, while frames do not pay an fsync each. A save also
// checkpoints, which syncs the log and the file, so explicit save points
// survive a power cut as well. A crash therefore costs at most the frame that
// was running.
//
// A file that cannot be read (not a database, damaged, not a file) is moved
// aside as prefs.sqlite3.damaged-YYYYmmdd-HHMMSS and the game starts fresh;
// the verdict is reached through a read-only connection, so the copy kept is
// byte for byte the file that was found, and only the three newest copies are
// kept. An empty file (what SQLite leaves when the disk was full on a first
// start) is a new store, not a damaged one.
//
// A commit that fails (read-only folder, disk full, another process holding
// the file's write lock) never costs a write and never stalls a frame: the
// writes stay pending in memory, and later frames try again with a growing
// pause between tries, so everything lands once the disk takes it again. The
// log says so once when failing starts and once when writing recovers.
// Frames never wait for a lock; only the quit in the destructor waits a
// little for one.
//
// What even the quit cannot commit is not dropped: it is written whole beside
// the file (prefs.sqlite3.unsaved, see UnsavedPreferences) and merged into the
// store at the next start, before anyone reads it; the side file is removed
// once the merged values are durably in the file. A second quit that fails
// before that merge adds its changes to the side file (per key the newer
// wins). A side file that does not read back is refused and moved aside, the
// store left as it was. Each of these says so in one log line.
#include "engine/prefs/PreferenceStore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace wn {

class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr const char* fileName = "prefs.sqlite3";
    // Beside the file: what a quit could not commit, until the next start merges it.
    static constexpr const char* unsavedFileName = "prefs.sqlite3.unsaved";

    // Opens (or creates) DATA_DIR/prefs.sqlite3. Never fails: the worst case
    // is an empty store that lives in memory.
    explicit SqlitePreferenceStore(std::string dataDir);
    // Commits what is still pending, as an orderly quit must.
    ~SqlitePreferenceStore() override;

    const std::string& path() const { return path_; }
    // False while the store runs from memory only.
    bool writingToDisk() const { return db_ != nullptr && !writeFailing_; }
    // Transactions committed to the file so far; the batching is visible here.
    std::uint64_t commitCount() const { return commits_; }
    // Runs after every transaction that reached the file (frame batches,
    // saves, and the retries of writes that were pending): where the file
    // itself is only a copy in memory, this is when to flush it on.
    void setCommitHook(std::function<void()> hook) { commitHook_ = std::move(hook); }

  protected:
    void changed(const std::string& key) override;
    void clearedAll() override;
    void commitFrame() override;
    bool commitNow() override;

    // Pauses between tries once commits fail: the first, doubling up to the last.
    static constexpr std::chrono::milliseconds firstRetryDelay{50};
    static constexpr std::chrono::milliseconds longestRetryDelay{1000};
    // Damaged copies kept beside the store; older ones are removed.
    static constexpr int keptDamagedCopies = 3;

  private:
    using Clock = std::chrono::steady_clock;

    void open();
    void mergeUnsaved();
    void keepUnsaved();
    bool settleUnsaved();
    bool openWritable(std::string& why, bool takeFileValues);
    bool loadReadOnly(std::string& why);
    bool looksDamaged(std::string& why) const;
    bool putAside(const std::string& readWhy);
    bool moveAside(std::string& movedTo, std::string& why);
    void pruneDamagedCopies();
    bool commitPending();
    bool reopen();
    void commitFailed(const std::string& why);
    void reportUnwritable(const std::string& why);
    void closeDb();

    std::string dir_;
    std::string path_;
    std::string unsavedPath_;
    // A side file was merged into memory and stays until the merge is committed.
    bool unsavedMerged_ = false;
    // Why the last commit failed, for the line a quit writes.
    std::string lastFailure_;
    // The synchronous mode the connection runs with between merges.
    std::string syncMode_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::set<std::string, std::less<>> dirty_;
    bool clearPending_ = false;
    bool writeFailing_ = false;
    bool warnedUnwritable_ = false;
    // False only when the file could neither be read nor moved aside: writing
    // a fresh store over it would destroy what the player may want back.
    bool mayRetry_ = true;
    Clock::time_point nextTry_{};
    std::chrono::milliseconds retryDelay_{0};
    std::uint64_t commits_ = 0;
    std::function<void()> commitHook_;
};

} // namespace wn
