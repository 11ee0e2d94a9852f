#include "engine/net/HttpWorker.h"

#include "engine/net/CurlLibrary.desktop.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wn {

// libcurl keeps raw pointers to this object and its error buffer, so it must not move while the
// handle lives; active_ therefore holds it by unique_ptr.
struct HttpWorker::Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
CURLM* multiOf(void* p) {
    return static_cast<CURLM*>(p);
}

// Rounds to milliseconds and clamps to 1 ms..24 h, so 5 becomes 5000 while 0, negatives and NaN
// become 1. The upper bound of 86,400,000 also fits a 32-bit long.
long millis(double seconds) {
    // Every request keeps a limit: zero or negative would mean "wait forever" to libcurl.
    const double ms = std::isnan(seconds) ? 1.0 : std::round(seconds * 1000.0);
    return long(std::clamp(ms, 1.0, 24.0 * 3600 * 1000));
}

// Returning less than len makes libcurl abort the transfer. The size check subtracts instead of
// adding so it cannot overflow: with a cap of 10 and 8 bytes held, 2 more are accepted and 3 are
// refused.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpWorker::Transfer*>(user);
    const size_t len = size * count;
    // Refuse before appending, so an oversized body never costs more than the cap.
    if (len > t->job.options.maxBytes - std::min(t->body.size(), t->job.options.maxBytes)) {
        // The abort reaches complete() as a plain write error; this flag is what turns it into
        // "too large".
        t->tooLarge = true;
        return 0;
    }
    if (t->job.cancel->load(std::memory_order_relaxed)) return 0;
    t->body.append(data, len);
    return len;
}
} // namespace

HttpWorker::HttpWorker() {
    // libcurl is opened and set up on the thread, so neither the library's
    // loading nor its TLS set-up delays the caller (the game's first frame).
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
}

void HttpWorker::submit(HttpJob job) {
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        if (!unavailable_) {
            incoming_.push_back(std::move(job));
            queued = true;
        }
    }
    if (queued) {
        wake();
        return;
    }
    // Without libcurl every job fails at once rather than staying pending forever.
    post({job.id, 0, {}, "network unavailable", true});
}

void HttpWorker::wake() {
    std::lock_guard lock(mutex_);
    // Before libcurl is open there is nothing to wake: the thread looks at its
    // jobs as soon as it is.
    if (multi_) curl_->multi_wakeup(multiOf(multi_));
}

std::vector<HttpResult> HttpWorker::takeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

bool HttpWorker::waitForResults(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Returns true immediately if results are already queued, and leaves them there for
    // takeResults().
    return resultsReady_.wait_for(lock, timeout, [this] { return !results_.empty(); });
}

void HttpWorker::post(HttpResult result) {
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
        // Copied under the lock but called after it is released, so a hook that calls back into
        // the worker does not deadlock. After a replacement, the old hook may still run once.
        hook = resultHook_;
    }
    resultsReady_.notify_all();
    if (hook) hook();
}

void HttpWorker::setResultHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    resultHook_ = std::move(hook);
}

void HttpWorker::start(HttpJob job) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    t->easy = curl_->easy_init();
    if (!t->easy) {
        post({t->job.id, 0, {}, "cannot start a transfer", true});
        return;
    }
    CURL* e = t->easy;
    const HttpOptions& o = t->job.options;
    curl_->easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
    curl_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(e, CURLOPT_USERAGENT, "Wordnest/" WORDNEST_VERSION);
    curl_->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // the cap applies to the decoded body
    // http and https only, for the first URL and for every redirect.
    curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(e, CURLOPT_MAXREDIRS, long(std::max(0, o.maxRedirects)));
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(o.connectTimeout));
    curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(o.totalTimeout));
    // libcurl's 0 means "no limit"; the body callback still enforces a zero cap.
    if (o.maxBytes > 0) curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.maxBytes));
    // Do not wait for a host-name lookup thread when a transfer is dropped; the
    // client's destructor must not hang on a slow resolver.
    curl_->easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    if (curl_->multi_add_handle(multiOf(multi_), e) != CURLM_OK) {
        curl_->easy_cleanup(e);
        post({t->job.id, 0, {}, "cannot start a transfer", true});
        return;
    }
    active_.push_back(std::move(t));
}

void HttpWorker::complete(Transfer* t, int code) {
    HttpResult r;
    r.id = t->job.id;
    curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
    const auto c = CURLcode(code);
    if (t->job.cancel->load())
        r.error = "cancelled";
    else if (t->tooLarge || c == CURLE_FILESIZE_EXCEEDED)
        r.error = "too large";
    else if (c == CURLE_OPERATION_TIMEDOUT)
        r.error = "timed out";
    else if (c == CURLE_UNSUPPORTED_PROTOCOL)
        r.error = "unsupported protocol";
    else if (c != CURLE_OK)
        r.error = t->errorText[0] ? t->errorText : curl_->easy_strerror(c);
    r.transportFailed = !r.error.empty();
    // A time-out counts as unreachable only if no connection was made. A kept-alive
    // connection that was reused reports no connect time, but its request went out.
    curl_off_t connectedAfter = 0;
    long requestBytes = 0;
    curl_->easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
    curl_->easy_getinfo(t->easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    const bool neverConnected = connectedAfter == 0 && requestBytes == 0;
    r.unreachable = !t->job.cancel->load() &&
                    (c == CURLE_COULDNT_RESOLVE_HOST || c == CURLE_COULDNT_RESOLVE_PROXY ||
                     c == CURLE_COULDNT_CONNECT || (c == CURLE_OPERATION_TIMEDOUT && neverConnected));
    if (!r.transportFailed) r.body = std::move(t->body);
    curl_->multi_remove_handle(multiOf(multi_), t->easy);
    curl_->easy_cleanup(t->easy);
    std::erase_if(active_, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
    post(std::move(r));
}

bool HttpWorker::openLibcurl() {
    std::string error;
    const CurlLibrary* curl = CurlLibrary::open(error);
    CURLM* multi = nullptr;
    if (curl) {
        if (curl->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            error = "libcurl could not be set up";
        else if (!(multi = curl->multi_init())) {
            error = "libcurl could not make a transfer set";
            curl->global_cleanup();
        }
    }
    std::vector<HttpJob> refused;
    {
        std::lock_guard lock(mutex_);
        curl_ = multi ? curl : nullptr;
        multi_ = multi;
        unavailable_ = multi == nullptr;
        if (unavailable_) refused.swap(incoming_);
    }
    if (multi) return true;
    log::error("Network: " + error + "; the game stays offline");
    for (HttpJob& j : refused)
        post({j.id, 0, {}, "network unavailable", true});
    return false;
}

void HttpWorker::run() {
    if (!openLibcurl()) return; // submit() answers every job itself from now on
    CURLM* multi = multiOf(multi_);
    for (;;) {
        std::vector<HttpJob> jobs;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            jobs.swap(incoming_);
        }
        for (auto& j : jobs)
            start(std::move(j));

        std::vector<Transfer*> dropped;
        for (auto& t : active_)
            if (t->job.cancel->load()) dropped.push_back(t.get());
        for (Transfer* t : dropped)
            complete(t, CURLE_ABORTED_BY_CALLBACK);

        int running = 0;
        curl_->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* priv = nullptr;
            curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            // complete() removes the handle; info_read tolerates that between calls.
            complete(static_cast<Transfer*>(priv), msg->data.result);
        }
        // Sleeps until a socket is ready, libcurl's next timer, or wake() (a new
        // job, a cancel, the stop). With nothing in flight nothing else can come,
        // so an idle game's worker does not wake every second.
        curl_->multi_poll(multi, nullptr, 0, active_.empty() ? 60000 : 1000, nullptr);
    }
    for (auto& t : active_) {
        curl_->multi_remove_handle(multi, t->easy);
        curl_->easy_cleanup(t->easy);
    }
    active_.clear();
    {
        std::lock_guard lock(mutex_);
        multi_ = nullptr; // wake() no longer touches it
    }
    curl_->multi_cleanup(multi);
    curl_->global_cleanup();
}

} // namespace wn
