/*
 * Stores findings and turns each into one line of text. Faults and warnings share one list, which
 * keeps them in order of discovery, and separate counters let a caller tell them apart in number.
 */
#include "tools/contentcheck/Report.h"

namespace wn::contentcheck {

std::string Fault::format() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ":";
    if (at.pack >= 0) out += " pack " + std::to_string(at.pack);
    if (at.world >= 0) out += " world " + std::to_string(at.world);
    if (at.level >= 0) out += " level " + std::to_string(at.level);
    // The second colon closes the address, so without a pack it is left out: no line and no
    // address gives "FILE: message".
    if (at.pack >= 0) out += ":";
    out += warning ? " warning: " : " ";
    out += message;
    return out;
}

std::string quote(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        // As a signed char, a byte from 0x80 up could be negative and index kHex out of range. The
        // UTF-8 bytes of é come out as \xc3\xa9.
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > kLongest) out += "...";
    out += "\"";
    return out;
}

void Report::fault(std::string_view file, int line, Address at, std::string message) {
    entries_.push_back(Fault{std::string(file), line, at, std::move(message), false});
    ++faults_;
}

void Report::warning(std::string_view file, int line, Address at, std::string message) {
    entries_.push_back(Fault{std::string(file), line, at, std::move(message), true});
    ++warnings_;
}

} // namespace wn::contentcheck
