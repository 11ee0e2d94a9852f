/*
 * Brings a request to its done state, through cancel() or through finish(); poll() checks isDone()
 * first, so a late answer does not overwrite a cancel.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpWorker.h"

namespace wn {

void HttpRequest::cancel() {
    if (done_) return;
    // Set before wake(), so the woken worker finds it.
    cancelFlag_->store(true);
    done_ = true;
    transportFailed_ = true;
    error_ = "cancelled";
    if (auto worker = worker_.lock()) worker->wake();
}

void HttpRequest::finish(long status, std::string body, std::string error, bool transportFailed,
                         bool unreachable) {
    done_ = true;
    unreachable_ = unreachable;
    status_ = status;
    body_ = std::move(body);
    transportFailed_ = transportFailed;
    error_ = std::move(error);
    // A 404 keeps its body and becomes "HTTP 404".
    if (!transportFailed_ && (status_ < 200 || status_ >= 300)) error_ = "HTTP " + std::to_string(status_);
}

} // namespace wn
