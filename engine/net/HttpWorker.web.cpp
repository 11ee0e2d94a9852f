// The browser's HttpWorker: the same class as the libcurl one (HttpWorker.cpp),
// built instead of it for the web (see engine/CMakeLists.txt). There is no
// thread: each job becomes one window.fetch, and its answer comes back on the
// main thread from the browser's event loop, where it waits in results_ for
// HttpClient::poll() as a libcurl answer would.
//
// The rules of the desktop worker, as far as a page can keep them:
// - total time-out: an AbortController fires after totalTimeout;
// - connect time-out: the page cannot see a connection being made, so it
//   covers everything until the response headers arrive;
// - size cap: refused at once when Content-Length is larger, else the body is
//   read in chunks and the transfer aborted as soon as it passes the cap (the
//   cap counts decoded bytes, as libcurl's does);
// - http and https only: HttpClient refuses other URLs before they get here,
//   and the final URL after redirects (response.url) must still be one;
// - redirects: the browser's own limit; maxRedirects 0 refuses any redirect;
// - no cookies are sent and no cache answers: each GET asks the server, as
//   libcurl does.
// A fetch the browser refuses (no network, a server that sends no CORS
// permission, a mixed-content block) only says "failed" to the page, on
// purpose; it ends here as a transport failure with an error that says what
// it may have been, and the game falls back as it does for any other failure.
#include "engine/net/HttpWorker.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

// clang-format off
// The in-flight fetches live in one table on the page, keyed by worker and job,
// so a worker that is gone can never be called back: its destructor drops its
// entries, and an answer for a missing entry is thrown away.
EM_JS(void, wn_fetch_start, (void* owner, double id, const char* urlPtr, double connectMs, double totalMs,
                             double maxBytes, int followRedirects), {
    var table = Module.wordnestFetches || (Module.wordnestFetches = new Map());
    var key = owner + ":" + id;
    var url = UTF8ToString(urlPtr);
    var entry = { owner: owner, controller: new AbortController(), why: 0, body: null, timers: [] };
    table.set(key, entry);
    var stop = function(why) {
        if (entry.why === 0) entry.why = why;
        entry.controller.abort();
    };
    entry.timers.push(setTimeout(function() { stop(1); }, totalMs));
    var connectTimer = setTimeout(function() { stop(1); }, connectMs);
    entry.timers.push(connectTimer);
    var finish = function(status, end, body) {
        if (table.get(key) !== entry) return;
        entry.timers.forEach(clearTimeout);
        entry.body = body;
        _wn_fetch_done(owner, id, status, end, body ? body.length : 0);
        table.delete(key);
    };
    var isWeb = function(u) { return /^https?:/i.test(u); };
    var status = 0;
    fetch(url, { method: "GET", mode: "cors", credentials: "omit", cache: "no-store",
                 redirect: followRedirects ? "follow" : "error", signal: entry.controller.signal })
        .then(function(response) {
            clearTimeout(connectTimer);
            status = response.status;
            if (response.url && !isWeb(response.url)) { stop(3); throw new Error("scheme"); }
            var length = Number(response.headers.get("Content-Length"));
            if (length > maxBytes) { stop(2); throw new Error("too large"); }
            if (!response.body) {
                return response.arrayBuffer().then(function(buffer) {
                    if (buffer.byteLength > maxBytes) { stop(2); throw new Error("too large"); }
                    return new Uint8Array(buffer);
                });
            }
            var reader = response.body.getReader();
            var chunks = [];
            var total = 0;
            var pump = function() {
                return reader.read().then(function(part) {
                    if (part.done) {
                        var all = new Uint8Array(total);
                        var at = 0;
                        chunks.forEach(function(c) { all.set(c, at); at += c.length; });
                        return all;
                    }
                    total += part.value.length;
                    if (total > maxBytes) { stop(2); reader.cancel().catch(function() {}); throw new Error("too large"); }
                    chunks.push(part.value);
                    return pump();
                });
            };
            return pump();
        })
        .then(function(body) { finish(status, 0, body); },
              function(error) { finish(status, entry.why || 4, null); });
});

// Copies a finished fetch's body into `dst` (as many bytes as it announced).
EM_JS(void, wn_fetch_take, (void* owner, double id, char* dst), {
    var entry = Module.wordnestFetches && Module.wordnestFetches.get(owner + ":" + id);
    if (entry && entry.body) HEAPU8.set(entry.body, dst);
});

EM_JS(void, wn_fetch_abort, (void* owner, double id), {
    var table = Module.wordnestFetches;
    var key = owner + ":" + id;
    var entry = table && table.get(key);
    if (!entry) return;
    table.delete(key);
    entry.timers.forEach(clearTimeout);
    entry.controller.abort();
});

EM_JS(void, wn_fetch_abort_all, (void* owner), {
    var table = Module.wordnestFetches;
    if (!table) return;
    table.forEach(function(entry, key) {
        if (entry.owner !== owner) return;
        table.delete(key);
        entry.timers.forEach(clearTimeout);
        entry.controller.abort();
    });
});
// clang-format on

namespace wn {
namespace {

// How a fetch ended, as the page reports it.
enum FetchEnd : int { Answered = 0, TimedOut = 1, TooLarge = 2, BadScheme = 3, Refused = 4 };

double millis(double seconds) {
    // Every request keeps a limit, as on the desktop: never "wait forever".
    const double ms = std::isnan(seconds) ? 1.0 : std::round(seconds * 1000.0);
    return std::clamp(ms, 1.0, 24.0 * 3600 * 1000);
}

} // namespace

// On the web a transfer is only the job: the page holds everything else.
struct HttpWorker::Transfer {
    HttpJob job;

    // The page's answer for one job (called through wn_fetch_done).
    static void answered(HttpWorker* worker, std::uint64_t id, long status, int end, int length) {
        auto it = std::find_if(worker->active_.begin(), worker->active_.end(),
                               [id](const std::unique_ptr<Transfer>& t) { return t->job.id == id; });
        if (it == worker->active_.end()) return; // cancelled meanwhile; its result is posted already
        HttpResult r;
        r.id = id;
        r.status = status;
        switch (end) {
        case Answered:
            r.body.resize(std::size_t(std::max(0, length)));
            if (!r.body.empty()) wn_fetch_take(worker, double(id), r.body.data());
            break;
        case TimedOut:
            r.error = "timed out";
            break;
        case TooLarge:
            r.error = "too large";
            break;
        case BadScheme:
            r.error = "unsupported protocol";
            break;
        default:
            // The browser tells a page no more than that (on purpose, for CORS).
            r.error = "the browser refused the request (offline, or the server does not allow this site)";
            r.unreachable = true;
            break;
        }
        r.transportFailed = !r.error.empty();
        worker->active_.erase(it);
        worker->post(std::move(r));
    }
};

HttpWorker::HttpWorker() = default;

HttpWorker::~HttpWorker() {
    // Nothing is awaited: the page forgets this worker's fetches and aborts them.
    wn_fetch_abort_all(this);
    active_.clear();
}

void HttpWorker::submit(HttpJob job) {
    if (job.cancel && job.cancel->load()) {
        post({job.id, 0, {}, "cancelled", true});
        return;
    }
    const HttpOptions& o = job.options;
    const double cap = double(o.maxBytes);
    wn_fetch_start(this, double(job.id), job.url.c_str(), millis(o.connectTimeout), millis(o.totalTimeout),
                   cap, o.maxRedirects > 0 ? 1 : 0);
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    active_.push_back(std::move(t));
}

void HttpWorker::wake() {
    // Called after a request was cancelled: abort its fetch and answer it now.
    std::vector<std::uint64_t> dropped;
    for (const auto& t : active_)
        if (t->job.cancel && t->job.cancel->load()) dropped.push_back(t->job.id);
    for (std::uint64_t id : dropped) {
        wn_fetch_abort(this, double(id));
        std::erase_if(active_, [id](const std::unique_ptr<Transfer>& t) { return t->job.id == id; });
        post({id, 0, {}, "cancelled", true});
    }
}

std::vector<HttpResult> HttpWorker::takeResults() {
    return std::exchange(results_, {});
}

bool HttpWorker::waitForResults(std::chrono::milliseconds) {
    // Answers arrive from the browser's event loop, which cannot run while this
    // waits: say at once whether one is there.
    return !results_.empty();
}

void HttpWorker::post(HttpResult result) {
    results_.push_back(std::move(result));
    // The main loop's wake-up, as when a libcurl answer arrives.
    if (resultHook_) resultHook_();
}

void HttpWorker::setResultHook(std::function<void()> hook) {
    resultHook_ = std::move(hook);
}

} // namespace wn

// Called by the page when a fetch ends; `id` comes back as the double it was sent as.
extern "C" EMSCRIPTEN_KEEPALIVE void wn_fetch_done(void* owner, double id, int status, int end, int length) {
    wn::HttpWorker::Transfer::answered(static_cast<wn::HttpWorker*>(owner), std::uint64_t(id), long(status),
                                       end, length);
}
