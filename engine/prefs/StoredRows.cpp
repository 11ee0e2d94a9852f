/*
 * Fills a map with typed preference values from an open SQLite connection, in three steps that
 * each depend on the one before: check the file, look for the table, read the rows. A failing step
 * returns false with its reason in `why`. Rows already read stay in `out` when a later one fails,
 * so `out` only counts after a return of true.
 */
#include "engine/prefs/StoredRows.h"

#include "engine/platform/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace wn {
namespace {

std::string errorOf(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

std::string columnString(sqlite3_stmt* s, int col) {
    // The text is fetched before the byte count: sqlite3_column_text may convert the value, and
    // the count must be that of the converted text. The explicit length keeps zero bytes inside a
    // string.
    const unsigned char* text = sqlite3_column_text(s, col);
    int bytes = sqlite3_column_bytes(s, col);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(bytes)) : std::string();
}

} // namespace

bool readStoredRows(sqlite3* db, std::map<std::string, PreferenceStore::Value, std::less<>>& out,
                    std::string& why) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db, rc);
        return false;
    }
    rc = sqlite3_step(s);
    // A sound file gives the single row "ok". When the step itself fails, its error text becomes
    // the verdict, so the one test below covers both cases.
    std::string verdict = rc == SQLITE_ROW ? columnString(s, 0) : errorOf(db, rc);
    sqlite3_finalize(s);
    if (verdict != "ok") {
        why = "integrity check failed: " + verdict;
        return false;
    }

    // A file whose schema was never committed (killed, or the disk filled,
    // on the very first start) holds no table yet: an empty store.
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='prefs'", -1, &s,
                            nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db, rc);
        return false;
    }
    rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) {
        why = errorOf(db, rc);
        return false;
    }

    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db, rc);
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = columnString(s, 0);
        std::string kind = columnString(s, 1);
        bool isInt = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
        // SQLite converts here, so the text "12" would also read as 12; isInt is what keeps such a
        // row out of the number branches.
        sqlite3_int64 n = sqlite3_column_int64(s, 2);
        if (kind == "int" && isInt && n >= std::numeric_limits<std::int32_t>::min() &&
            n <= std::numeric_limits<std::int32_t>::max()) {
            out.insert_or_assign(std::move(key), std::int32_t(n));
        } else if (kind == "float" && isInt && n >= 0 && n <= 0xFFFFFFFFll) {
            // The integer is the float's bit pattern, not its value: 1065353216 (0x3F800000) comes
            // back as 1.0f.
            std::uint32_t bits = std::uint32_t(n);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            out.insert_or_assign(std::move(key), f);
        } else if (kind == "string" && sqlite3_column_type(s, 2) == SQLITE_TEXT) {
            out.insert_or_assign(std::move(key), columnString(s, 2));
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) why = errorOf(db, rc);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return false;
    if (skipped)
        log::warning("Preferences: skipped " + std::to_string(skipped) +
                     " stored value(s) of an unknown form");
    return true;
}

} // namespace wn
