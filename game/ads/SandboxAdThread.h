#pragma once
// The sandbox networks' own thread, standing in for an ad SDK's: it fetches
// creatives from the ad server and raises the networks' events, so the game
// meets the same threading it will meet on a phone. Its HTTP client lives and
// is polled on this thread only.
#include "engine/net/HttpOptions.h"
#include "engine/platform/TaskThread.h"

#include <functional>
#include <memory>
#include <string>

namespace wn {
class HttpRequest;
class HttpClient;
} // namespace wn

class SandboxAdThread {
  public:
    SandboxAdThread();
    // Drops what is still queued and joins; no callback runs afterwards.
    ~SandboxAdThread();
    SandboxAdThread(const SandboxAdThread&) = delete;
    SandboxAdThread& operator=(const SandboxAdThread&) = delete;

    // Any thread: runs `task` on the sandbox thread.
    void post(std::function<void()> task);
    // On the sandbox thread only: a GET whose callback runs on this thread.
    void fetch(const std::string& url, wn::HttpOptions options,
               std::function<void(const wn::HttpRequest&)> onDone);
    bool onThread() const { return worker_.onThread(); }

  private:
    // On the thread: lets the transfers in flight answer; true while some are.
    bool pumpTransfers();

    std::unique_ptr<wn::HttpClient> http_; // created on, and used from, the thread
    wn::TaskThread worker_;                // last: stopped first
};
