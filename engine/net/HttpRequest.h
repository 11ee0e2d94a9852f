#pragma once
// One GET in flight or finished. The game holds it through a shared_ptr and
// reads it on the main thread only; the worker never touches it, its answer is
// copied in by HttpClient::poll().
#include "engine/net/HttpOptions.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace wn {

class HttpWorker;

class HttpRequest {
  public:
    HttpRequest(std::string url, HttpOptions options) : url_(std::move(url)), options_(options) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    const HttpOptions& options() const { return options_; }

    bool isDone() const { return done_; }
    // Done, the transfer worked and the server answered 2xx.
    bool ok() const { return done_ && !transportFailed_ && status_ >= 200 && status_ < 300; }
    // The HTTP status of the last response; 0 when none arrived.
    long status() const { return status_; }
    // Why ok() is false: "timed out", "too large", "unsupported protocol", "cancelled",
    // "HTTP 404", or libcurl's own words. Empty while pending and when ok.
    const std::string& error() const { return error_; }

    // Failed without reaching the host at all. The client has logged that once
    // for the host (see UnreachableHosts); callers add no line of their own.
    bool unreachable() const { return unreachable_; }

    // The body as received (also for error statuses, so a server's message can be logged).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    // Stops the transfer. The request is done at once, not ok, and its callback
    // never runs. Main thread only, like everything else here.
    void cancel();
    bool cancelled() const { return cancelFlag_->load(); }

  private:
    friend class HttpClient;

    // Called by HttpClient::poll().
    void finish(long status, std::string body, std::string error, bool transportFailed, bool unreachable);

    std::string url_;
    HttpOptions options_;
    bool done_ = false;
    bool transportFailed_ = false;
    bool unreachable_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
    // Shared with the worker, which drops the transfer when it sees this set.
    std::shared_ptr<std::atomic<bool>> cancelFlag_ = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<HttpWorker> worker_;
};

} // namespace wn
