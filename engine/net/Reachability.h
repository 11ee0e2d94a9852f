#pragma once
// Whether the device has a network at all: some interface other than loopback is
// up and holds an IP address. It says nothing about whether a server answers;
// callers use it to skip fetches that cannot work, never as a promise.
#include <optional>

struct ifaddrs;

namespace wn {

class Reachability {
  public:
    bool isReachable() const;

    // Forces the answer (tests, offline runs); nullopt asks the system again.
    void setOverride(std::optional<bool> reachable) { override_ = reachable; }

    // The rule applied to a getifaddrs() list; separate so it can be checked on made-up lists.
    static bool hasUsableInterface(const ifaddrs* list);

  private:
    std::optional<bool> override_;
};

} // namespace wn
