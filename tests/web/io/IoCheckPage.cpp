// A page that runs the browser's halves of the engine's I/O on their own: the
// fetch HttpWorker against the loopback servers of io_check.py, and the data
// folder kept in IndexedDB (a counter of runs in the real store). It prints one
// line per answer; io_check.py reads them from the browser's log.
#include "engine/net/HttpClient.h"
#include "engine/prefs/DataFolderSync.h"
#include "engine/prefs/PersistentStorage.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include <cstdio>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

static wn::HttpClient* client;
static wn::PersistentStorage* storage;
static wn::SqlitePreferenceStore* store;
static wn::DataFolderSync* sync_;
// Counts calls of frame(); the scripted steps below are each tied to one exact value and so happen
// once.
static int frames = 0;
// Requests started against requests answered; the page may finish only when the two agree.
static int expected = 0, got = 0;
static std::shared_ptr<wn::HttpRequest> toCancel;

// clang-format off
EM_JS(char*, base_url, (), {
    var b = new URLSearchParams(location.search).get("base") || "";
    var n = lengthBytesUTF8(b) + 1; var p = _malloc(n); stringToUTF8(b, p, n); return p;
});
// clang-format on

static void get(const std::string& name, const std::string& url, wn::HttpOptions o = {}) {
    ++expected;
    client->get(url, o, [name](const wn::HttpRequest& r) {
        ++got;
        std::printf("HTTP %s: ok=%d status=%ld bytes=%zu error=[%s] body=[%.20s]\n", name.c_str(), r.ok(),
                    r.status(), r.text().size(), r.error().c_str(),
                    r.text().size() < 40 ? r.text().c_str() : "");
    });
}

static void frame() {
    ++frames;
    client->poll();
    // Runs before the scripted steps, so a value they set waits for the next frame's flush unless
    // something commits it earlier.
    store->flushFrame();
    // With break=1 in the query, the IndexedDB connection is closed under the running page. The
    // new value then gives the store something to save, and the DONE line shows what storage
    // reports about it.
    if (frames == 60 && EM_ASM_INT({ return location.search.indexOf("break=1") >= 0; })) {
        EM_ASM({
            IDBFS.dbs["/data"].close();
            console.log("harness: closed the IndexedDB connection");
        });
        store->setInt("broken", 1);
    }
    if (frames == 80 && EM_ASM_INT({ return location.search.indexOf("hide=1") >= 0; })) {
        // Written but not yet committed (the frame's flush comes later): hiding
        // the page must commit it and flush the folder at once.
        const auto commits = store->commitCount();
        const auto flushes = storage->flushesStarted();
        store->setInt("hidden", 7);
        EM_ASM({ window.dispatchEvent(new Event("pagehide")); });
        std::printf("HIDE committed=%d flushed=%d\n", int(store->commitCount() - commits),
                    int(storage->flushesStarted() - flushes));
    }
    if (frames == 90 && EM_ASM_INT({ return location.search.indexOf("vanish=1") >= 0; })) {
        // A file listed by a flush and removed before the flush reads it.
        const std::string path = std::string(std::getenv("XDG_DATA_HOME")) + "/wordnest/vanishing";
        if (FILE* f = std::fopen(path.c_str(), "w")) {
            std::fputs("soon gone", f);
            std::fclose(f);
        }
        storage->requestFlush();
        std::remove(path.c_str());
        std::printf("VANISH flushing=%d\n", storage->flushing());
    }
    // toCancel is null when the page has no base address, and the step is skipped. A cancelled
    // request must not run its callback, so the answer is counted here by hand.
    if (frames == 120 && toCancel) {
        toCancel->cancel();
        ++got;
        std::printf("HTTP cancel: done=%d error=[%s]\n", toCancel->isDone(), toCancel->error().c_str());
    }
    // The floor of 150 frames lets the steps at 60, 80, 90 and 120 happen first. Without a base
    // address both counts stay 0, and the page ends at frame 151.
    if (got == expected && frames > 150) {
        std::printf("DONE keeps=%d flushes=%llu failure=[%s] commits=%llu\n", storage->keepsProgress(),
                    (unsigned long long)storage->flushesStarted(), storage->failure().c_str(),
                    (unsigned long long)store->commitCount());
        emscripten_cancel_main_loop();
    }
}

int main() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string dir = std::string(xdg ? xdg : "/home/web_user/.local/share") + "/wordnest";
    std::filesystem::create_directories(dir);
    store = new wn::SqlitePreferenceStore(dir);
    storage = new wn::PersistentStorage();
    sync_ = new wn::DataFolderSync(*storage, store, dir);
    // The counter is read and raised on every load, so a number that grows across reloads shows
    // that the folder outlived the page.
    int runs = store->getInt("runs") + 1;
    store->setInt("runs", runs);
    // Shows 7 on a load that follows a hide=1 visit whose value was kept.
    std::printf("STORAGE hidden=%d\n", store->getInt("hidden"));
    std::printf("STORAGE dir=%s runs=%d keeps=%d failure=[%s]\n", dir.c_str(), runs, storage->keepsProgress(),
                storage->failure().c_str());
    client = new wn::HttpClient();
    std::string base = base_url();
    if (!base.empty()) {
        get("ok", base + "/ok");
        get("nocors", base + "/nocors");
        get("missing", base + "/missing");
        get("big-length", base + "/big");
        get("big-chunked", base + "/bigchunked");
        wn::HttpOptions slow;
        // The pair of limits is chosen so that the connect limit is the shorter here, 1 against 5,
        // while the next request reverses it, 5 against 1.5, and leaves the total limit to act.
        slow.connectTimeout = 1;
        slow.totalTimeout = 5;
        get("slow-headers", base + "/slow", slow);
        wn::HttpOptions total;
        total.connectTimeout = 5;
        total.totalTimeout = 1.5;
        get("slow-body", base + "/slowbody", total);
        get("redirect-ok", base + "/redirect-ok");
        get("redirect-data", base + "/redirect-data");
        get("refused-scheme", "file:///etc/passwd");
        get("no-server", "http://127.0.0.1:9/x");
        toCancel = client->get(base + "/slowbody", {}, [](const wn::HttpRequest&) {
            std::printf("HTTP cancel: CALLBACK RAN (wrong)\n");
        });
        // This request bypasses get(), so it is added to the expected count here.
        ++expected;
    }
    // The last 0 makes this call return instead of simulating an endless loop. main() then ends
    // while the browser keeps calling frame(), which is why the objects above are allocated with
    // new.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
