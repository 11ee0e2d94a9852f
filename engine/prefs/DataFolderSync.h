#pragma once
// Ties the data folder to where the platform keeps it. On the desktop the
// folder is on disk and every store commit is already kept: nothing to do but
// say so. In the browser (DataFolderSync.web.cpp) the folder is an IndexedDB
// copy loaded into memory before the game started (web/idbfs.js): this reports
// how that load went, flushes the folder back after each store commit and when
// the page is hidden, and feeds the results to PersistentStorage, which decides
// what they mean for the player.
#include <string>

namespace wn {

class PersistentStorage;
class SqlitePreferenceStore;

class DataFolderSync {
  public:
    // `store` may be null (a store that lives in memory only, by choice).
    DataFolderSync(PersistentStorage& storage, SqlitePreferenceStore* store, const std::string& dataDir);
    ~DataFolderSync();
    DataFolderSync(const DataFolderSync&) = delete;
    DataFolderSync& operator=(const DataFolderSync&) = delete;

    // The page went out of sight (another tab, the phone locked, closing):
    // commit what is pending and flush it, the last chance the page may get.
    void pageHidden();
    // The platform's answer to a flush it was asked for.
    void flushAnswered(bool ok, const std::string& why);

  private:
    PersistentStorage& storage_;
    SqlitePreferenceStore* store_;
};

} // namespace wn
