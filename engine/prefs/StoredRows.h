#pragma once
// Reading the preference file's rows back into values, as the store does when
// it opens. Each row holds a key, its kind by name ("int", "float", "string")
// and the value; floats are kept as their 32 bits in an integer, so a NaN
// comes back bit for bit (SQLite turns a NaN REAL into NULL).
#include "engine/prefs/PreferenceStore.h"

#include <map>
#include <string>

struct sqlite3;

namespace wn {

// Checks the file's integrity and reads every row of the prefs table into
// `out`. A file with no table yet is an empty store. Rows this version does
// not understand (an unknown kind, an integer out of range) are skipped with a
// log line rather than costing the player the whole file. False, with the
// reason, when the file cannot be read.
bool readStoredRows(sqlite3* db, std::map<std::string, PreferenceStore::Value, std::less<>>& out,
                    std::string& why);

} // namespace wn
