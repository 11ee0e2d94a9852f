#pragma once
// What the development server reads of a request before a worker takes it:
// whether the bytes a connection has sent so far hold a whole request head
// (and the body it announces), and the path its request line names. Reads
// bytes only, no socket, so it can be exercised on any input.
#include <cstddef>
#include <string>
#include <string_view>

namespace wn::devserver {

struct RequestHead {
    enum class State {
        Incomplete, // more bytes are needed
        Complete,   // a head (and its announced body, if any) is here
        TooLarge,   // no end of the head within the limit
    };
    State state = State::Incomplete;
    std::size_t headBytes = 0; // through the blank line
    // Bytes of body to wait for before a worker takes the request: the
    // Content-Length when it is a plain number within the limit, else 0 (a
    // chunked or too large body is read by the worker as it comes).
    std::size_t bodyBytes = 0;
    std::string path; // the request line's target without its query, as sent

    // Heads longer than this are refused; the request line and each header are
    // also bounded when the request is answered.
    static constexpr std::size_t maxHeadBytes = 64 * 1024;
    static constexpr std::size_t maxWaitedBodyBytes = 1024 * 1024;

    // Looks at the start of `bytes`; `bytes` may hold more (a next request).
    static RequestHead scan(std::string_view bytes, std::size_t maxHead = maxHeadBytes,
                            std::size_t maxBody = maxWaitedBodyBytes);

    // Bytes of `bytes` this request takes before a worker may answer it.
    std::size_t requestBytes() const { return headBytes + bodyBytes; }
};

} // namespace wn::devserver
