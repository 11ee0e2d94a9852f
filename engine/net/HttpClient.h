#pragma once
// HTTP GET for the game. Transfers run on a libcurl worker thread; their answers
// wait in a queue until the main loop calls poll() once per frame, and only
// there does a request become done and its callback run. So everything the game
// sees of the network happens on the main thread, and the frame never waits.
#include "engine/net/HttpOptions.h"
#include "engine/net/HttpRequest.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace wn {

struct HttpResult;

class HttpClient {
  public:
    using Callback = std::function<void(const HttpRequest&)>;

    HttpClient();
    // Cancels whatever is still pending (those requests read "cancelled", their
    // callbacks never run) and stops the worker without waiting for any server.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. URLs that are not http or https fail as "unsupported protocol"
    // without a byte being sent. The result, like every other, shows at a poll().
    std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {}, Callback onDone = {});

    // Drains the main-thread queue: finishes answered requests and runs their callbacks.
    void poll();

    // Requests started and not yet drained by poll().
    std::size_t pending() const { return pending_.size(); }
    // Requests finished by poll() so far.
    std::uint64_t delivered() const { return delivered_; }
    // Answers already known on this thread (refused URLs) that the next poll() delivers.
    bool answersWaiting() const { return !refused_.empty(); }
    // Runs on the network thread whenever an answer arrives, so a sleeping main
    // loop can wake up for it. Must be thread-safe (the engine pushes an SDL event).
    void setWakeHook(std::function<void()> hook);

    // Blocks until some answer is waiting for poll(), or the time is up. For tools
    // and tests that have no frame loop; the game never calls it.
    bool waitForCompletion(std::chrono::milliseconds timeout);

  private:
    struct Pending {
        std::shared_ptr<HttpRequest> request;
        Callback onDone;
    };

    std::shared_ptr<HttpWorker> worker_;
    std::unordered_map<std::uint64_t, Pending> pending_;
    std::vector<HttpResult> refused_; // answered without the worker
    std::uint64_t nextId_ = 1;
    std::uint64_t delivered_ = 0;
    bool polling_ = false;
};

} // namespace wn
