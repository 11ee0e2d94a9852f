// The desktop's data folder is the disk itself (see DataFolderSync.h).
#include "engine/prefs/DataFolderSync.h"

#include "engine/prefs/PersistentStorage.h"

namespace wn {

DataFolderSync::DataFolderSync(PersistentStorage& storage, SqlitePreferenceStore* store, const std::string&)
    : storage_(storage), store_(store) {
    storage_.loadFinished(true);
}

DataFolderSync::~DataFolderSync() = default;

void DataFolderSync::pageHidden() {}

void DataFolderSync::flushAnswered(bool ok, const std::string& why) {
    storage_.flushFinished(ok, why);
}

} // namespace wn
