#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/platform/Log.h"
#include "engine/prefs/StoredRows.h"
#include "engine/prefs/UnsavedPreferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace wn {
namespace {

// Rows hold the kind by name so that the file reads plainly in the sqlite3
// shell. Floats are kept as their 32 bits in an integer: SQLite turns a NaN
// REAL into NULL, and this way every float comes back bit for bit.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs("
                                "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

constexpr const char* kDiskFull = "the disk is full (SQLITE_FULL)";

// A full disk reads SQLITE_FULL when the file cannot grow, but a bare "disk
// I/O error" when the WAL index beside it cannot: the system's errno tells.
bool diskFull(sqlite3* db, int rc) {
    const int code = (db ? sqlite3_extended_errcode(db) : rc) & 0xFF;
    return code == SQLITE_FULL || (code == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC);
}

std::string errorOf(sqlite3* db, int rc) {
    if (diskFull(db, rc)) return kDiskFull;
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

bool exec(sqlite3* db, const char* sql, std::string& why) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    why = errorOf(db, rc);
    return false;
}

std::string columnString(sqlite3_stmt* s, int col) {
    const unsigned char* text = sqlite3_column_text(s, col);
    int bytes = sqlite3_column_bytes(s, col);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(bytes)) : std::string();
}

// A URI needs '%', '?' and '#' in the folder name quoted, or they would be
// read as URI syntax; quoting everything but plain characters is simplest.
std::string fileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(char(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

std::string localStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool isEmptyFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec;
}

// Errors that say nothing about the file itself: it may be fine, only this
// look at it was refused (locked, no room for the shared-memory file, ...).
bool saysNothingAboutTheFile(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

// Copies put aside are named <store>.damaged-YYYYmmdd-HHMMSS[-N]; the stamp and
// N order them. Anything else (their -wal and -journal files among them) gives
// nothing.
std::optional<std::pair<std::string, int>> damagedCopyOrder(const std::string& name,
                                                            const std::string& prefix) {
    if (name.size() < prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string rest = name.substr(prefix.size());
    std::string stamp = rest.substr(0, 15);
    for (size_t i = 0; i < stamp.size(); ++i)
        if (i == 8 ? stamp[i] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[i])))
            return std::nullopt;
    if (rest.size() == 15) return std::make_pair(stamp, 1);
    if (rest[15] != '-' || rest.size() > 15 + 1 + 6) return std::nullopt;
    int n = 0;
    for (size_t i = 16; i < rest.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
        n = n * 10 + (rest[i] - '0');
    }
    if (rest.size() == 16) return std::nullopt;
    return std::make_pair(stamp, n);
}

int onCommit(void* self) {
    ++*static_cast<std::uint64_t*>(self);
    return 0;
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string dataDir)
    : dir_(std::move(dataDir)), path_((fs::path(dir_) / fileName).string()),
      unsavedPath_((fs::path(dir_) / unsavedFileName).string()) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    open();
    mergeUnsaved();
}

void SqlitePreferenceStore::open() {
    // Damage is judged before anything opens the file for writing: even
    // switching its journal mode rewrites header bytes, and the copy put
    // aside must be exactly the file that was found.
    std::string why;
    if (looksDamaged(why) && !putAside(why)) return;
    if (openWritable(why, true)) return;
    if (!exists(path_) || isEmptyFile(path_)) {
        commitFailed(why);
        return;
    }
    // The file is there but cannot be opened for writing: either the folder
    // refuses writes (then the file itself still reads fine) or the file is
    // damaged in a way only a writer notices. Only the second is a reason to
    // put it aside.
    std::string readWhy;
    if (loadReadOnly(readWhy)) {
        commitFailed(why);
        return;
    }
    if (!putAside(readWhy)) return;
    if (!openWritable(why, true)) commitFailed(why);
}

bool SqlitePreferenceStore::looksDamaged(std::string& why) const {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(path_, ec);
    if (!fs::exists(st)) return false;
    if (fs::is_directory(st)) {
        why = "it is a folder, not a file";
        return true;
    }
    if (isEmptyFile(path_)) return false;
    // A plain read-only connection (not immutable) also reads what a -wal
    // file beside it holds, as the game's own connection will.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool damaged = false;
    if (rc != SQLITE_OK) {
        damaged = !saysNothingAboutTheFile(rc);
        why = errorOf(db, rc);
    } else {
        std::map<std::string, Value, std::less<>> values;
        if (!readStoredRows(db, values, why)) {
            int code = sqlite3_extended_errcode(db);
            // A failed integrity check leaves the connection's code at OK.
            damaged = why.rfind("integrity check failed", 0) == 0 || !saysNothingAboutTheFile(code);
        }
    }
    sqlite3_close(db);
    return damaged;
}

bool SqlitePreferenceStore::putAside(const std::string& readWhy) {
    std::string movedTo, moveWhy;
    if (!moveAside(movedTo, moveWhy)) {
        log::error("Preferences: " + path_ + " could not be read (" + readWhy + ") nor moved aside (" +
                   moveWhy + "); starting fresh in memory");
        warnedUnwritable_ = true;
        mayRetry_ = false;
        return false;
    }
    log::warning("Preferences: " + path_ + " could not be read (" + readWhy + "); moved it aside to " +
                 fs::path(movedTo).filename().string() + " and started fresh");
    pruneDamagedCopies();
    return true;
}

void SqlitePreferenceStore::pruneDamagedCopies() {
    const std::string prefix = std::string(fileName) + ".damaged-";
    std::vector<std::pair<std::pair<std::string, int>, std::string>> copies;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        if (auto order = damagedCopyOrder(name, prefix)) copies.emplace_back(*order, name);
    }
    if (int(copies.size()) <= keptDamagedCopies) return;
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = size_t(keptDamagedCopies); i < copies.size(); ++i) {
        const fs::path old = fs::path(dir_) / copies[i].second;
        for (const char* suffix : {"", "-wal", "-journal"})
            fs::remove(old.string() + suffix, ec);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Quitting is the one moment worth waiting a little for a lock that
    // another process holds; frames never wait.
    if (db_) sqlite3_busy_timeout(db_, 2000);
    // A failure now is not retried: the line keepUnsaved() writes says what
    // happened instead of the one that promises another try.
    warnedUnwritable_ = true;
    if (!commitNow()) keepUnsaved();
    closeDb();
}

void SqlitePreferenceStore::keepUnsaved() {
    // What the file lacks is exactly what a commit would have written.
    UnsavedPreferences pending;
    pending.cleared = clearPending_;
    for (const std::string& key : dirty_)
        if (const Value* v = find(key)) pending.values.emplace(key, *v);
    if (pending.empty()) return;
    // A side file still waiting for its merge holds earlier changes: these go on top.
    UnsavedPreferences kept;
    std::string why;
    if (std::optional<UnsavedPreferences> earlier = UnsavedPreferences::readFile(unsavedPath_, why))
        kept = std::move(*earlier);
    kept.append(pending);
    const std::string failure =
        lastFailure_.empty() ? "the file can neither be read nor replaced" : lastFailure_;
    const std::string count = std::to_string(pending.values.size()) + " unsaved value(s)" +
                              (pending.cleared ? " and a delete-all" : "");
    if (!kept.writeFile(unsavedPath_, why)) {
        log::error("Preferences: could not write " + path_ + " at quit (" + failure + ") nor keep the " +
                   count + " beside it (" + why + "); they are lost");
        return;
    }
    log::warning("Preferences: could not write " + path_ + " at quit (" + failure + "); kept " + count +
                 " in " + unsavedFileName + " for the next start");
}

void SqlitePreferenceStore::mergeUnsaved() {
    std::error_code ec;
    // A quit stopped while keeping its changes leaves a temporary file; the
    // side file it was to replace (if any) is still whole.
    const std::string temporary =
        fs::path(UnsavedPreferences::temporaryPrefix(unsavedPath_)).filename().string();
    for (const auto& e : fs::directory_iterator(dir_, ec))
        if (e.path().filename().string().starts_with(temporary)) fs::remove(e.path(), ec);
    if (!exists(unsavedPath_)) return;
    std::string why;
    std::optional<UnsavedPreferences> kept = UnsavedPreferences::readFile(unsavedPath_, why);
    if (!kept) {
        const std::string aside = unsavedPath_ + ".damaged";
        fs::rename(unsavedPath_, aside, ec);
        log::error("Preferences: refused " + std::string(unsavedFileName) + " (" + why +
                   "); the store is as it was" +
                   (ec ? " and the file could not be moved aside (" + ec.message() + ")"
                       : ", the file moved aside to " + fs::path(aside).filename().string()));
        return;
    }
    if (kept->cleared) deleteAll();
    for (const auto& [key, value] : kept->values) {
        if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
            setInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            setFloat(key, *f);
        else
            setString(key, std::get<std::string>(value));
    }
    unsavedMerged_ = true;
    log::info("Preferences: merged " + std::to_string(kept->values.size()) + " value(s)" +
              (kept->cleared ? " and a delete-all" : "") + " that a quit could not write, from " +
              unsavedFileName);
    commitNow();
}

bool SqlitePreferenceStore::settleUnsaved() {
    // The merge is in the file now; only then may the side file go, and its
    // removal must last too, or a later start would merge it again over newer
    // progress.
    std::error_code ec;
    fs::remove(unsavedPath_, ec);
    if (ec) {
        log::warning("Preferences: could not remove " + unsavedPath_ + " after merging it: " + ec.message());
        return false;
    }
    int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    unsavedMerged_ = false;
    return true;
}

bool SqlitePreferenceStore::openWritable(std::string& why, bool takeFileValues) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        closeDb();
        return false;
    }
    // SQLite quietly opens a write-protected file read-only; that is a store
    // that cannot write, and is handled as one from the start.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is write-protected";
        closeDb();
        return false;
    }
    // Opening may wait for a lock (it runs before the first frame); the
    // timeout is dropped once the store is open.
    sqlite3_busy_timeout(db_, 2000);
    std::map<std::string, Value, std::less<>> values;
    sqlite3_stmt* s = nullptr;
#if defined(__EMSCRIPTEN__)
    // In the browser the folder is flushed to IndexedDB file by file after a
    // commit. With a rollback journal the database file alone holds every
    // commit, so each flush copies one whole, consistent file; a WAL file
    // flushed beside a database file from another moment (a second tab) could
    // mix two states. Nothing else shares the file, so WAL would gain nothing.
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=DELETE", -1, &s, nullptr);
#else
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
#endif
    std::string mode;
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) mode = columnString(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) {
        why = errorOf(db_, rc);
        closeDb();
        return false;
    }
    // Where the file system cannot share memory for WAL, the rollback journal
    // with full syncs is just as crash-safe, only slower per commit.
    syncMode_ = mode == "wal" ? "NORMAL" : "FULL";
    if (!exec(db_, ("PRAGMA synchronous=" + syncMode_).c_str(), why) || !exec(db_, kSchema, why) ||
        !readStoredRows(db_, values, why)) {
        closeDb();
        return false;
    }
    rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &clear_, nullptr);
    if (rc != SQLITE_OK) {
        why = errorOf(db_, rc);
        closeDb();
        return false;
    }
    sqlite3_commit_hook(db_, onCommit, &commits_);
    sqlite3_busy_timeout(db_, 0);
    if (takeFileValues) load(std::move(values));
    return true;
}

bool SqlitePreferenceStore::loadReadOnly(std::string& why) {
    // immutable: the folder may not allow the -shm file that WAL reads need.
    sqlite3* db = nullptr;
    std::string uri = fileUri(path_) + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::map<std::string, Value, std::less<>> values;
    bool ok = rc == SQLITE_OK && readStoredRows(db, values, why);
    if (rc != SQLITE_OK) why = errorOf(db, rc);
    sqlite3_close(db);
    if (fs::is_directory(path_)) {
        why = "it is a folder, not a file";
        ok = false;
    }
    if (ok) load(std::move(values));
    return ok;
}

bool SqlitePreferenceStore::moveAside(std::string& movedTo, std::string& why) {
    // Never overwrite an earlier damaged file: the player may want it back.
    const std::string base = path_ + ".damaged-" + localStamp();
    movedTo = base;
    for (int n = 2; exists(movedTo); ++n)
        movedTo = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, movedTo, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A log or journal left beside the damaged file belongs to it; SQLite
    // would otherwise replay it into the fresh file.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!exists(path_ + suffix)) continue;
        fs::rename(path_ + suffix, movedTo + suffix, ec);
        if (ec) fs::remove(path_ + suffix, ec);
    }
    fs::remove(path_ + "-shm", ec);
    return true;
}

void SqlitePreferenceStore::changed(const std::string& key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(key);
}

void SqlitePreferenceStore::clearedAll() {
    dirty_.clear();
    clearPending_ = true;
}

void SqlitePreferenceStore::commitFrame() {
    // After a failed write, frames try again only once the pause is over, so
    // a sick disk is not hammered sixty times a second.
    if (writeFailing_ && Clock::now() < nextTry_) return;
    commitPending();
}

bool SqlitePreferenceStore::commitNow() {
    if (!commitPending()) return false;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        log::warning("Preferences: checkpoint of " + path_ + " failed: " + errorOf(db_, rc));
    return true;
}

bool SqlitePreferenceStore::reopen() {
    if (!mayRetry_) return false;
    std::string why;
    // The file may hold values this session loaded read-only and has changed
    // since: memory is the truth, so the file is rewritten from it whole.
    if (!openWritable(why, false)) {
        commitFailed(why);
        return false;
    }
    clearPending_ = true;
    for (const std::string& key : keys())
        dirty_.insert(key);
    return true;
}

bool SqlitePreferenceStore::commitPending() {
    if (!db_ && !reopen()) return false;
    if (!clearPending_ && dirty_.empty()) {
        if (unsavedMerged_) settleUnsaved();
        return true;
    }
    std::string why;
    // The commit that takes a merged side file's values must outlast a power
    // cut as the side file would have, before the side file is removed.
    const bool settling = unsavedMerged_ && syncMode_ != "FULL";
    if (settling) exec(db_, "PRAGMA synchronous=FULL", why);
    bool ok = exec(db_, "BEGIN IMMEDIATE", why);
    if (ok && clearPending_) {
        int rc = sqlite3_step(clear_);
        if (rc != SQLITE_DONE) why = errorOf(db_, rc), ok = false;
        sqlite3_reset(clear_);
    }
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        const Value* v = find(key);
        if (!v) continue;
        sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (const std::int32_t* i = std::get_if<std::int32_t>(v)) {
            sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(v)) {
            std::uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_int64(upsert_, 3, sqlite3_int64(bits));
        } else {
            const std::string& str = std::get<std::string>(*v);
            sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 3, str.data(), int(str.size()), SQLITE_STATIC);
        }
        int rc = sqlite3_step(upsert_);
        if (rc != SQLITE_DONE) why = errorOf(db_, rc), ok = false;
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (ok) ok = exec(db_, "COMMIT", why);
    if (!ok) {
        // The frame's writes stay in dirty_ and go with the next try.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        std::string ignored;
        if (settling) exec(db_, ("PRAGMA synchronous=" + syncMode_).c_str(), ignored);
        commitFailed(why);
        return false;
    }
    dirty_.clear();
    clearPending_ = false;
    if (unsavedMerged_) settleUnsaved();
    if (settling) exec(db_, ("PRAGMA synchronous=" + syncMode_).c_str(), why);
    if (writeFailing_) {
        writeFailing_ = false;
        warnedUnwritable_ = false;
        retryDelay_ = std::chrono::milliseconds(0);
        log::info("Preferences: " + path_ + " is being written again");
    }
    if (commitHook_) commitHook_();
    return true;
}

void SqlitePreferenceStore::commitFailed(const std::string& why) {
    lastFailure_ = why;
    writeFailing_ = true;
    retryDelay_ = retryDelay_.count() == 0 ? firstRetryDelay : std::min(retryDelay_ * 2, longestRetryDelay);
    nextTry_ = Clock::now() + retryDelay_;
    reportUnwritable(why);
}

void SqlitePreferenceStore::reportUnwritable(const std::string& why) {
    if (warnedUnwritable_) return;
    warnedUnwritable_ = true;
    if (why == kDiskFull)
        log::warning("Preferences: cannot write " + path_ + ": " + why +
                     "; the unsaved progress is kept in memory and will be retried");
    else
        log::warning("Preferences: cannot write " + path_ + " (" + why +
                     "); keeping the values in memory and trying again");
}

void SqlitePreferenceStore::closeDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(clear_);
    upsert_ = clear_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

} // namespace wn
