#include "game/ads/SandboxAdThread.h"

#include "engine/net/HttpClient.h"

#include <cctype>
#include <chrono>

SandboxAdThread::SandboxAdThread() : thread_([this] { run(); }) {}

SandboxAdThread::~SandboxAdThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void SandboxAdThread::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SandboxAdThread::fetch(const std::string& url, wn::HttpOptions options,
                            std::function<void(const wn::HttpRequest&)> onDone) {
    http_->get(url, options, std::move(onDone));
}

void SandboxAdThread::run() {
    http_ = std::make_unique<wn::HttpClient>();
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::unique_lock lock(mutex_);
            // With transfers in flight, look in on them every few milliseconds.
            if (http_->pending() > 0)
                wake_.wait_for(lock, std::chrono::milliseconds(2),
                               [this] { return stopping_ || !tasks_.empty(); });
            else
                wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) break;
            batch.swap(tasks_);
        }
        for (auto& t : batch)
            t();
        if (http_->pending() > 0) {
            http_->waitForCompletion(std::chrono::milliseconds(3));
            http_->poll();
        }
    }
    http_.reset(); // cancels what is in flight; those callbacks never run
}

#include "game/ads/AdServerAnswer.h"

// SERVER/adserver/FORMAT?network=NETWORK&id=ID, the id percent-encoded.
std::string sandboxAdUrl(const std::string& server, AdFormat format, const std::string& network,
                         const std::string& id) {
    static const char* hex = "0123456789ABCDEF";
    std::string enc;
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
