/*
 * Converts between UTF-8 bytes and code points. next moves its index forward by at least one byte
 * even on malformed input, so loops built on it end. length counts with next, so a malformed
 * sequence counts as the replacement characters it would draw.
 */
#include "engine/render/Utf8.h"

namespace wn {

char32_t Utf8::next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes. Longer spellings of smaller values are
    // refused: C0 80 decodes to 0, which is below 0x80.
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        // Also catches text that ends mid-sequence. The bytes E2 41 give one replacement and then
        // 'A', because 41 is read again.
        if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
            i = k; // resume at the byte that broke the sequence
            return kReplacement;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// Writes cp without checking it. 0xE9 takes the two-byte branch and becomes C3 A9.
void Utf8::append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

size_t Utf8::length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n)
        next(text, i);
    return n;
}

} // namespace wn
