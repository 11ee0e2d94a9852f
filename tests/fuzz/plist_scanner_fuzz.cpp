// Feeds arbitrary bytes to the flat property-list scanner that reads the remote
// index and info documents: any text, a map or a refusal, never a crash.
#include "game/remote/FlatPlistScanner.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool trimmed(const std::string& s) {
    return s.empty() || (!isSpace(s.front()) && !isSpace(s.back()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto map = FlatPlistScanner::scan(text, &error);
    if (!map) {
        if (error.empty()) __builtin_trap(); // a refusal says why
        return 0;
    }
    // Every key came from a piece holding "</key>".
    std::size_t closedKeys = 0;
    for (std::size_t at = text.find("</key>"); at != std::string_view::npos; at = text.find("</key>", at + 1))
        ++closedKeys;
    if (map->size() > closedKeys) __builtin_trap();
    for (const auto& [key, value] : *map) {
        // Keys and values come out trimmed and never longer than the input.
        if (!trimmed(key) || !trimmed(value)) __builtin_trap();
        if (key.size() > size || value.size() > size) __builtin_trap();
    }
    return 0;
}
