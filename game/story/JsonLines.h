#pragma once
// The line each value of a JSON text starts on, by its path ("level_system/3/stand"),
// for messages that point an author at the line to fix. Meant for text that has
// parsed already; where it is not well-formed the scan stops quietly and later
// paths are unknown. Nesting deeper than kMaxDepth is not looked into.
#include <string>
#include <string_view>
#include <unordered_map>

class JsonLines {
  public:
    static constexpr int kMaxDepth = 64;

    explicit JsonLines(std::string_view text);
    // 1-based; 0 when the path is unknown.
    int line(const std::string& path) const;

  private:
    bool value(const std::string& path, int depth);
    bool string(std::string* out);
    void skipSpace();
    std::string_view text_;
    size_t at_ = 0;
    int line_ = 1;
    std::unordered_map<std::string, int> lines_;
};
