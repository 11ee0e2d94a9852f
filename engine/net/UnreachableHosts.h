#pragma once
// What the log has said about hosts that cannot be reached. Offline, every
// request of a start (each ad placement, the remote documents, the house ads)
// fails the same way; the first failure to reach a host is logged once, saying
// that the game goes on offline on its defaults, later ones to the same host
// are not, and the first answer from it again is logged once more. Only
// failures to reach a host at all count (no name lookup, refused, no route,
// no connection within the connect time-out); a host that answers with an
// error status or a bad document is online, and those failures keep their own
// lines.
//
// Process-wide, like the log it keeps quiet: HTTP clients run on more than one
// thread (the sandbox ad networks keep their own), and a host is down for all
// of them at once.
#include <string>
#include <string_view>

namespace wn::UnreachableHosts {

// "scheme://host[:port]" of a URL, without any user name or password; the
// whole text when it has no "://".
std::string hostOf(std::string_view url);

// A request to `url` could not reach its host (`why`, the transport's words).
// Logs the one line when the host was not already known to be unreachable.
void failedToReach(std::string_view url, std::string_view why);
// A request to `url` got an answer (any status): logs once when its host had
// been unreachable.
void answered(std::string_view url);

// Whether the host of `url` is currently known to be unreachable.
bool isUnreachable(std::string_view url);

// Forgets every host (a new start, in tests).
void forgetAll();

} // namespace wn::UnreachableHosts
