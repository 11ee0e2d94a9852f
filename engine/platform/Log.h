#pragma once
// The engine's log: error, warning and plain lines. Lines go to stderr and to
// every registered sink (tests register one to read what was said).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace wn {

enum class LogLevel { Info, Warning, Error };

namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);

// Adds a sink; returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);

// When false, lines reach only the sinks (tests keep their output quiet).
void setEchoToStderr(bool echo);

// Keeps every line said while it lives; handy in tests.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    const std::string& all() const { return text_; }
    void clear() { text_.clear(); }

  private:
    // Lines may come from worker threads while a test asks contains().
    mutable std::mutex mutex_;
    int id_;
    std::string text_;
};

} // namespace log
} // namespace wn
