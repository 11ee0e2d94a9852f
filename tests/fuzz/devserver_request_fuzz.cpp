// Whatever a client sends the development server: the watcher's reading of
// the request head must stay within the bytes and agree with itself, and the
// answer to one request (routing, faults set through the control endpoints,
// documents, ranges) must be a well-formed status line or nothing.
#include "tools/devserver/DevServer.h"
#include "tools/devserver/RequestHead.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using wn::devserver::DevServer;
using wn::devserver::RequestHead;

namespace {

DevServer* server = nullptr;

void checkHead(std::string_view in, std::size_t maxHead, std::size_t maxBody) {
    const RequestHead h = RequestHead::scan(in, maxHead, maxBody);
    const std::size_t end = in.find("\r\n\r\n");
    switch (h.state) {
    case RequestHead::State::Complete:
        if (end == std::string_view::npos || h.headBytes != end + 4 || h.headBytes > maxHead) __builtin_trap();
        if (h.requestBytes() > in.size() || h.bodyBytes > maxBody) __builtin_trap();
        if (h.path.find('?') != std::string::npos || h.path.size() >= h.headBytes) __builtin_trap();
        break;
    case RequestHead::State::TooLarge:
        if (in.size() < maxHead || (end != std::string_view::npos && end + 4 <= maxHead)) __builtin_trap();
        break;
    case RequestHead::State::Incomplete:
        // Either no end of the head yet, or a head whose announced body is still to come.
        if (end != std::string_view::npos && end + 4 <= maxHead &&
            (h.headBytes != end + 4 || h.requestBytes() <= in.size()))
            __builtin_trap();
        if (in.size() >= maxHead && end == std::string_view::npos) __builtin_trap();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DevServer::Options o;
    o.root = WORDNEST_SOURCE_DIR "/content/remote";
    server = new DevServer(o); // never started: answers come through answer()
    server->setDocument("/doc.plist", "<dict><key>at</key><string>{{server}}/x</string></dict>");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    checkHead(in, RequestHead::maxHeadBytes, RequestHead::maxWaitedBodyBytes);
    checkHead(in, 64, 16); // small bounds reach the refusals with short inputs

    const std::string out = server->answer(in);
    if (!out.empty() && out.rfind("HTTP/1.1 ", 0) != 0) __builtin_trap();
    // What one input set through the control endpoints must not slow the next.
    server->clearFaults();
    server->setAdLatency(0);
    return 0;
}
