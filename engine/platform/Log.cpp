/*
 * Passes each line to stderr and to the registered sinks, on the thread that logs it. The sinks
 * and the echo switch sit in one shared State behind a mutex; write() copies them under the lock
 * and delivers after releasing it. Capture is built on the same sink list, registering itself on
 * construction and leaving on destruction.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace wn::log {
namespace {
// The log is the one process-wide service the engine keeps outside the Engine
// object: worker threads (HTTP) must be able to log too, hence the mutex.
struct State {
    std::mutex mutex;
    std::vector<std::pair<int, Sink>> sinks;
    int nextId = 1;
    bool echo = true;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void write(LogLevel level, std::string_view line) {
    State& s = state();
    std::vector<std::pair<int, Sink>> sinks;
    bool echo;
    {
        // Sinks are called from a copy, without the lock: the mutex isn't recursive, so a sink
        // that logs or calls addSink would otherwise lock it twice.
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        echo = s.echo;
    }
    if (echo) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        // A string_view need not end in a null, so its length goes along as the precision.
        std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
    }
    for (auto& [id, sink] : sinks)
        sink(level, line);
}

void info(std::string_view line) {
    write(LogLevel::Info, line);
}
void warning(std::string_view line) {
    write(LogLevel::Warning, line);
}
void error(std::string_view line) {
    write(LogLevel::Error, line);
}

int addSink(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void setEchoToStderr(bool echo) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

Capture::Capture() {
    id_ = addSink([this](LogLevel, std::string_view line) {
        std::lock_guard lock(mutex_);
        text_.append(line);
        text_.push_back('\n');
    });
}
Capture::~Capture() {
    removeSink(id_);
}

bool Capture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return text_.find(text) != std::string::npos;
}

int Capture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // The search resumes after the whole match, so overlaps don't count: "aa" is found once in
    // "aaa".
    for (size_t pos = text_.find(text); pos != std::string::npos; pos = text_.find(text, pos + text.size()))
        ++n;
    return n;
}

} // namespace wn::log
