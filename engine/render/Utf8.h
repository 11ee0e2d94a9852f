#pragma once
// Reading UTF-8 one code point at a time. Malformed bytes become U+FFFD so text
// from anywhere (remote documents included) always draws.
#include <string>
#include <string_view>

namespace wn {

class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;
    // The code point at i; i moves past it. Call only while i < text.size().
    static char32_t next(std::string_view text, size_t& i);
    static void append(std::string& out, char32_t cp);
    static size_t length(std::string_view text);
};

} // namespace wn
