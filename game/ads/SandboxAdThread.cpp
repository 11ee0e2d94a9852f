/*
 * Runs network tasks and HTTP transfers on one worker thread, and builds the ad server's URLs.
 * Work enters through post; a task may then call fetch, and pumpTransfers drives the answer.
 */
#include "game/ads/SandboxAdThread.h"

#include "engine/net/HttpClient.h"

#include <cctype>
#include <chrono>

SandboxAdThread::SandboxAdThread() : worker_([this] { return pumpTransfers(); }) {
    worker_.post([this] { http_ = std::make_unique<wn::HttpClient>(); });
}

SandboxAdThread::~SandboxAdThread() {
    // The worker must have stopped before the client goes, since its thread uses http_ without a
    // lock.
    worker_.stop();
    http_.reset(); // cancels what is in flight; those callbacks never run
}

void SandboxAdThread::post(std::function<void()> task) {
    worker_.post(std::move(task));
}

void SandboxAdThread::fetch(const std::string& url, wn::HttpOptions options,
                            std::function<void(const wn::HttpRequest&)> onDone) {
    http_->get(url, options, std::move(onDone));
}

bool SandboxAdThread::pumpTransfers() {
    // The client is made by a posted task, so it may not exist yet when this is first called.
    if (!http_ || http_->pending() == 0) return false;
    http_->waitForCompletion(std::chrono::milliseconds(3));
    http_->poll();
    return http_->pending() > 0;
}

#include "game/ads/AdServerAnswer.h"

// SERVER/adserver/FORMAT?network=NETWORK&id=ID, the id percent-encoded.
std::string sandboxAdUrl(const std::string& server, AdFormat format, const std::string& network,
                         const std::string& id) {
    static const char* hex = "0123456789ABCDEF";
    std::string enc;
    // The unsigned type keeps bytes above 127 valid for isalnum and the hex index. The id "a/1 2"
    // becomes "a%2F1%202".
    for (unsigned char c : id) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            enc += char(c);
        } else {
            enc += '%';
            enc += hex[c >> 4];
            enc += hex[c & 15];
        }
    }
    std::string base = server;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/adserver/" + adFormatName(format) + "?network=" + network + "&id=" + enc;
}
