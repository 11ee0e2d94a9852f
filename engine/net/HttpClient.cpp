/*
 * Pairs each GET with its answer by id. get() files the request in pending_ and sends it to the
 * worker, or puts a ready-made failure in refused_; poll() merges both sources, finishes the
 * matching requests and runs their callbacks. An answer whose id has left pending_ is ignored.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/HttpWorker.h"
#include "engine/net/UnreachableHosts.h"

#include <utility>

namespace wn {
namespace {
bool isHttpUrl(std::string_view url) {
    auto startsNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    // An explicit scheme is required: libcurl would otherwise guess one from the host name.
    return startsNoCase("http://") || startsNoCase("https://");
}
} // namespace

HttpClient::HttpClient() : worker_(std::make_shared<HttpWorker>()) {}

HttpClient::~HttpClient() {
    // The game may hold these requests longer than the client lives; cancelling marks them done,
    // so none stays pending forever.
    for (auto& [id, p] : pending_)
        p.request->cancel();
    pending_.clear();
    worker_.reset(); // joins; the worker drops its transfers without awaiting any answer
}

std::shared_ptr<HttpRequest> HttpClient::get(std::string url, HttpOptions options, Callback onDone) {
    auto request = std::make_shared<HttpRequest>(std::move(url), options);
    const std::uint64_t id = nextId_++;
    request->worker_ = worker_;
    pending_.emplace(id, Pending{request, std::move(onDone)});
    // `url` was moved into the request above, so it is read back from there.
    if (!isHttpUrl(request->url())) {
        refused_.push_back({id, 0, {}, "unsupported protocol", true});
    } else {
        worker_->submit({id, request->url(), options, request->cancelFlag_});
    }
    return request;
}

void HttpClient::poll() {
    if (polling_) return; // a callback polling again would reorder completions
    polling_ = true;
    // Both queues are emptied before any callback runs, so a refused get() made inside a callback
    // waits for the next poll().
    std::vector<HttpResult> results = std::exchange(refused_, {});
    for (auto& r : worker_->takeResults())
        results.push_back(std::move(r));
    for (auto& r : results) {
        auto it = pending_.find(r.id);
        if (it == pending_.end()) continue;
        // Taken out before the callback, which may call get() and so rehash pending_, invalidating
        // `it`.
        Pending p = std::move(it->second);
        pending_.erase(it);
        if (p.request->isDone()) continue; // cancelled meanwhile
        // A failure after reaching the host, such as "too large", counts as neither. This must
        // precede finish(), which moves r.error away.
        if (r.unreachable)
            UnreachableHosts::failedToReach(p.request->url(), r.error);
        else if (!r.transportFailed)
            UnreachableHosts::answered(p.request->url());
        p.request->finish(r.status, std::move(r.body), std::move(r.error), r.transportFailed, r.unreachable);
        ++delivered_;
        if (p.onDone) p.onDone(*p.request);
    }
    polling_ = false;
}

void HttpClient::setWakeHook(std::function<void()> hook) {
    worker_->setResultHook(std::move(hook));
}

bool HttpClient::waitForCompletion(std::chrono::milliseconds timeout) {
    // The worker knows nothing of refused URLs, so its wait would miss them.
    if (!refused_.empty()) return true;
    return worker_->waitForResults(timeout);
}

} // namespace wn
