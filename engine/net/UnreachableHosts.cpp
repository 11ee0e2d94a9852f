/*
 * Keeps one mutex-guarded set of host keys and logs a line only when a report changes that set.
 * Both reporting calls cut the URL down with hostOf first, so URLs that differ only in path share
 * an entry. Each releases the lock before it logs.
 */
#include "engine/net/UnreachableHosts.h"

#include "engine/platform/Log.h"

#include <mutex>
#include <set>

namespace wn::UnreachableHosts {
namespace {
struct State {
    std::mutex mutex;
    std::set<std::string, std::less<>> hosts;
};
State& state() {
    // Built on first use, which C++ makes thread-safe, so callers need no set-up order.
    static State s;
    return s;
}
} // namespace

std::string hostOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    const std::size_t from = scheme + 3;
    // The search starts past "://", whose own slashes would otherwise end the authority at once.
    std::size_t to = url.find_first_of("/?#", from);
    if (to == std::string_view::npos) to = url.size();
    std::string_view authority = url.substr(from, to - from);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string host(url.substr(0, from));
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return host + std::string(authority);
}

void failedToReach(std::string_view url, std::string_view why) {
    const std::string host = hostOf(url);
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Testing and adding are one step under the lock, so two threads failing together log one
        // line.
        if (!s.hosts.insert(host).second) return;
    }
    log::warning("Network: cannot reach " + host + " (" + std::string(why) +
                 "); the game is offline and runs on its defaults; further requests to it are not logged "
                 "one by one");
}

void answered(std::string_view url) {
    const std::string host = hostOf(url);
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.hosts.find(host);
        if (it == s.hosts.end()) return;
        s.hosts.erase(it);
    }
    log::info("Network: " + host + " answers again; the game is online");
}

bool isUnreachable(std::string_view url) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.hosts.count(hostOf(url)) != 0;
}

// Logs nothing; the next failure of a forgotten host is logged as new.
void forgetAll() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.hosts.clear();
}

} // namespace wn::UnreachableHosts
