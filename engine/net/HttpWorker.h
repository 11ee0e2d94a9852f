#pragma once
// The thread behind HttpClient: one libcurl multi handle running every transfer
// at once (libcurl itself is opened by the thread when it starts). It takes jobs and hands back results through two mutex-guarded lists
// and shares nothing else with the main thread.
#include "engine/net/HttpOptions.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wn {

struct CurlLibrary;

struct HttpJob {
    std::uint64_t id = 0;
    std::string url;
    HttpOptions options;
    std::shared_ptr<std::atomic<bool>> cancel;
};

struct HttpResult {
    std::uint64_t id = 0;
    long status = 0;
    std::string body;
    std::string error;
    bool transportFailed = false;
    // The host was never reached (no name lookup, refused, no route, no connection in time).
    bool unreachable = false;
};

class HttpWorker {
  public:
    HttpWorker();
    // Drops every transfer still running and joins the thread; no answer is awaited.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void submit(HttpJob job);
    // Makes the thread look at its jobs now (a cancel flag was set).
    void wake();
    std::vector<HttpResult> takeResults();
    // Called on the worker thread after each answer is queued (the main loop's wake-up).
    void setResultHook(std::function<void()> hook);
    // Blocks until a result is waiting or the time is up; for tools and tests.
    bool waitForResults(std::chrono::milliseconds timeout);

    // One running transfer; defined in the .cpp and touched by the worker thread only.
    struct Transfer;

  private:
    void run();
    // Opens and sets up libcurl; on failure every job waiting or to come is answered "network unavailable".
    bool openLibcurl();
    void start(HttpJob job);
    void complete(Transfer* transfer, int code);
    void post(HttpResult result);

    // Set by the worker thread once libcurl is open (both kept out of this header):
    // CURLM* and the table of libcurl's functions (CurlLibrary).
    void* multi_ = nullptr;
    const CurlLibrary* curl_ = nullptr;
    std::mutex mutex_;
    std::condition_variable resultsReady_;
    std::vector<HttpJob> incoming_;
    std::vector<HttpResult> results_;
    std::function<void()> resultHook_;
    bool stopping_ = false;
    bool unavailable_ = false; // libcurl could not be opened
    // Owned by the worker thread alone.
    std::vector<std::unique_ptr<Transfer>> active_;
    std::thread thread_;
};

} // namespace wn
