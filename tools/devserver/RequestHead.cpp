/*
 * Decides from the bytes received so far whether a request can be handed on. The end of the head
 * is found first, then the path is taken from the request line, then the headers are walked for
 * what they say about the body. Nothing is kept between calls: each scan starts again at the first
 * byte.
 */
#include "tools/devserver/RequestHead.h"

#include <charconv>

namespace wn::devserver {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

RequestHead RequestHead::scan(std::string_view bytes, std::size_t maxHead, std::size_t maxBody) {
    RequestHead h;
    const std::size_t end = bytes.find("\r\n\r\n");
    // The blank line counts towards the limit: with 65536, a head whose final CRLFs start at 65532
    // still fits, and one starting at 65533 does not.
    if (end == std::string_view::npos || end + 4 > maxHead) {
        // Only the part within the limit counts: a head that ends after it is too large too.
        h.state = bytes.size() >= maxHead ? State::TooLarge : State::Incomplete;
        return h;
    }
    h.headBytes = end + 4;
    // Keeping the last line's CRLF means the searches for line ends below always find one. With no
    // headers, the loop starts at head.size() and does not run.
    const std::string_view head = bytes.substr(0, end + 2); // each line ends with CRLF

    const std::size_t eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    // "GET /a.json?x=1 HTTP/1.1" gives "/a.json". Without a second space the target runs to the
    // end of the line; without any, the path stays empty.
    if (std::size_t a = line.find(' '); a != std::string_view::npos) {
        const std::size_t b = line.find(' ', a + 1);
        const std::string_view target = line.substr(a + 1, b == std::string_view::npos ? line.npos : b - a - 1);
        h.path = std::string(target.substr(0, target.find('?')));
    }

    bool chunked = false, lengthKnown = false, lengthBad = false;
    std::size_t length = 0;
    for (std::size_t at = eol + 2; at < head.size();) {
        const std::size_t next = head.find("\r\n", at);
        const std::string_view field = head.substr(at, next - at);
        at = next + 2;
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = field.substr(0, colon);
        const std::string_view value = trim(field.substr(colon + 1));
        if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            chunked = true;
        } else if (equalsIgnoringCase(name, "Content-Length")) {
            std::size_t n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // A repeated Content-Length is accepted only if it has the same value; once bad, the
            // length stays bad.
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() ||
                (lengthKnown && n != length))
                lengthBad = true;
            length = n;
            lengthKnown = true;
        }
    }
    // With an 80-byte head and a length of 20, 90 bytes are still Incomplete and 100 are Complete.
    // In the cases this condition leaves out, bodyBytes stays 0 and the request is Complete as
    // soon as its head is.
    if (lengthKnown && !lengthBad && !chunked && length <= maxBody) {
        h.bodyBytes = length;
        if (bytes.size() - h.headBytes < length) return h; // Incomplete: the body is on its way
    }
    h.state = State::Complete;
    return h;
}

} // namespace wn::devserver
