// The browser's DataFolderSync (see DataFolderSync.h), built instead of
// DataFolderSync.desktop.cpp for the web. The folder was mounted on IDBFS and loaded
// from IndexedDB by web/idbfs.js before main() ran; that script leaves its
// verdict in Module.wordnestStorage, read here once.
//
// IDBFS reports some IndexedDB failures badly: an aborted transaction (quota
// full) never calls back, and some refusals call back with no error at all.
// So each flush also listens for the database's own abort and error events
// (they bubble up from the transaction), and gives up after flushLimitMs.
// A file the game removed between IDBFS listing the folder and reading it
// fails the flush with a file-system error, which says nothing about the
// browser's storage: the flush then lists the folder again (twice at most).
#include "engine/prefs/DataFolderSync.h"

#include "engine/platform/Log.h"
#include "engine/prefs/PersistentStorage.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off
// 1 when the folder was loaded, 0 when not; the folder and any error into the buffers.
EM_JS(int, wn_storage_verdict, (char* folder, int folderSize, char* error, int errorSize), {
    var state = Module.wordnestStorage;
    if (!state) {
        stringToUTF8("the page did not set up storage", error, errorSize);
        return 0;
    }
    stringToUTF8(state.folder || "", folder, folderSize);
    stringToUTF8(state.error || "", error, errorSize);
    return state.loaded ? 1 : 0;
});

EM_JS(void, wn_storage_attach, (void* self), {
    var state = Module.wordnestStorage;
    state.owner = self;
    var onHide = function(event) {
        if (state.owner !== self) return;
        if (event.type === "pagehide" || document.visibilityState === "hidden") _wn_storage_page_hidden(self);
    };
    document.addEventListener("visibilitychange", onHide);
    window.addEventListener("pagehide", onHide);
    state.detach = function() {
        document.removeEventListener("visibilitychange", onHide);
        window.removeEventListener("pagehide", onHide);
        state.owner = 0;
    };
});

EM_JS(void, wn_storage_detach, (void* self), {
    var state = Module.wordnestStorage;
    if (state && state.owner === self && state.detach) state.detach();
});

EM_JS(void, wn_storage_flush, (void* self, int limitMs), {
    var state = Module.wordnestStorage;
    var db = IDBFS.dbs[state.folder];
    var settled = false;
    var timer = 0;
    var started = performance.now();
    var onAbort = function(event) {
        var error = event.target && event.target.error;
        end(error ? error.name + (error.message ? ": " + error.message : "") : "IndexedDB refused the write");
    };
    var end = function(error) {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (db) {
            db.removeEventListener("abort", onAbort);
            db.removeEventListener("error", onAbort);
        }
        state.lastFlushMs = performance.now() - started;
        state.flushes = (state.flushes || 0) + 1;
        if (state.owner !== self) return;
        state.lastError = error || "";
        _wn_storage_flushed(self, error ? 0 : 1);
    };
    if (!db) {
        end("IndexedDB is not open");
        return;
    }
    db.addEventListener("abort", onAbort);
    db.addEventListener("error", onAbort);
    timer = setTimeout(function() { end("IndexedDB did not answer in time"); }, limitMs);
    var attempt = function(triesLeft) {
        try {
            FS.syncfs(false, function(error) {
                if (error && error.errno !== undefined && triesLeft > 0) {
                    attempt(triesLeft - 1);
                    return;
                }
                end(error ? String(error.message || error) : "");
            });
        } catch (e) {
            end(String(e.message || e));
        }
    };
    attempt(2);
});

EM_JS(void, wn_storage_last_error, (char* out, int size), {
    var state = Module.wordnestStorage;
    stringToUTF8((state && state.lastError) || "", out, size);
});
// clang-format on

namespace wn {
namespace {

constexpr int flushLimitMs = 15000;

bool isInside(const std::string& dir, const std::string& folder) {
    if (folder.empty()) return false;
    std::string root = folder.back() == '/' ? folder : folder + "/";
    return dir == folder || dir.rfind(root, 0) == 0;
}

} // namespace

DataFolderSync::DataFolderSync(PersistentStorage& storage, SqlitePreferenceStore* store,
                               const std::string& dataDir)
    : storage_(storage), store_(store) {
    char folder[512] = {};
    char error[512] = {};
    const bool loaded = wn_storage_verdict(folder, int(sizeof folder), error, int(sizeof error)) == 1;
    if (!loaded) {
        storage_.loadFinished(false, error[0] ? error : "the saved data could not be loaded");
        return;
    }
    if (!store_ || !isInside(dataDir, folder)) {
        storage_.loadFinished(false, "the data folder " + dataDir + " is not the one kept in IndexedDB (" +
                                         std::string(folder) + ")");
        return;
    }
    log::info("Storage: " + dataDir + " is kept in IndexedDB");
    wn_storage_attach(this);
    storage_.setFlusher([this] { wn_storage_flush(this, flushLimitMs); });
    storage_.loadFinished(true);
    store_->setCommitHook([this] { storage_.requestFlush(); });
}

DataFolderSync::~DataFolderSync() {
    wn_storage_detach(this); // a flush still running then answers nobody
    storage_.setFlusher({});
    if (store_) store_->setCommitHook({});
}

void DataFolderSync::flushAnswered(bool ok, const std::string& why) {
    storage_.flushFinished(ok, why);
}

void DataFolderSync::pageHidden() {
    // Saving commits what the frame left pending (the commit hook asks for a
    // flush); the request after it covers files written outside the store.
    if (store_) store_->save();
    storage_.requestFlush();
}

} // namespace wn

// Called by the page (see the scripts above).
extern "C" EMSCRIPTEN_KEEPALIVE void wn_storage_page_hidden(void* self) {
    static_cast<wn::DataFolderSync*>(self)->pageHidden();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wn_storage_flushed(void* self, int ok) {
    char error[512] = {};
    if (!ok) wn_storage_last_error(error, int(sizeof error));
    static_cast<wn::DataFolderSync*>(self)->flushAnswered(ok != 0, error);
}
