#include "engine/net/Reachability.h"

#include "engine/platform/Log.h"

#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <string>
#include <sys/socket.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace wn {

bool Reachability::hasUsableInterface(const ifaddrs* list) {
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        // Linux also lists each interface once as AF_PACKET; that is a link, not an address.
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // Up but not running is an unplugged cable or a dropped Wi-Fi link.
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        if (a->ifa_flags & IFF_LOOPBACK) continue;
        return true;
    }
    return false;
}

#if defined(__EMSCRIPTEN__)
// A page sees no interfaces; the browser's own idea of being online is the
// same kind of answer (a network exists, nothing promised about a server).
// clang-format off
EM_JS(int, wn_browser_online, (), {
    return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});
// clang-format on

bool Reachability::isReachable() const {
    if (override_) return *override_;
    return wn_browser_online() != 0;
}
#else
bool Reachability::isReachable() const {
    if (override_) return *override_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::warning(std::string("reachability: cannot list network interfaces: ") + std::strerror(errno));
        return false;
    }
    const bool usable = hasUsableInterface(list);
    freeifaddrs(list);
    return usable;
}
#endif

} // namespace wn
