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
// aside as prefs.sqlite3.damaged-YYYYmmdd-HHMMSS and the game starts fresh.
// A folder that cannot be written (read-only, disk full) does not stop the
// game: the values stay in memory, the log says so once, and every save()
// tries the disk again.
#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace wn {

class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr const char* fileName = "prefs.sqlite3";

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

  protected:
    void changed(const std::string& key) override;
    void clearedAll() override;
    void commitFrame() override;
    bool commitNow() override;

  private:
    bool openWritable(std::string& why);
    bool loadReadOnly(std::string& why);
    bool moveAside(std::string& movedTo, std::string& why);
    bool commitPending();
    void reportUnwritable(const std::string& why);
    void closeDb();

    std::string dir_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::set<std::string, std::less<>> dirty_;
    bool clearPending_ = false;
    bool writeFailing_ = false;
    bool warnedUnwritable_ = false;
    std::uint64_t commits_ = 0;
};

} // namespace wn
