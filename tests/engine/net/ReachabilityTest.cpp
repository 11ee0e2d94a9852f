/*
 * Feeds Reachability::hasUsableInterface hand-made interface lists and checks its verdict on each.
 * FakeInterfaces turns the entries of a case into the kind of linked list getifaddrs returns, so
 * these verdicts do not depend on the network of the machine. A second test forces the answer both
 * ways through the override.
 */
#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace wn {
namespace {

struct Iface {
    const char* name;
    int family; // AF_UNSPEC: no address at all
    unsigned flags;
};

// Builds a getifaddrs-shaped list; the storage lives as long as the builder.
class FakeInterfaces {
  public:
    // Both vectors get their full size here and never grow, because the nodes hold raw pointers
    // into them; a copied builder would still point into the original.
    explicit FakeInterfaces(const std::vector<Iface>& ifaces) : nodes_(ifaces.size()), addrs_(ifaces.size()) {
        for (size_t i = 0; i < ifaces.size(); ++i) {
            ifaddrs& n = nodes_[i];
            n.ifa_name = const_cast<char*>(ifaces[i].name);
            n.ifa_flags = ifaces[i].flags;
            addrs_[i].ss_family = sa_family_t(ifaces[i].family);
            // A null address means the family cannot be read for this entry, which the code under
            // test has to cope with.
            n.ifa_addr = ifaces[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addrs_[i]);
            // Three entries link as 0 to 1 to 2 to null.
            n.ifa_next = i + 1 < ifaces.size() ? &nodes_[i + 1] : nullptr;
        }
    }
    const ifaddrs* head() const { return nodes_.empty() ? nullptr : &nodes_[0]; }

  private:
    std::vector<ifaddrs> nodes_;
    std::vector<sockaddr_storage> addrs_;
};

TEST(Reachability, NeedsAnUpNonLoopbackInterfaceWithAnIpAddress) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* name;
        std::vector<Iface> ifaces;
        bool reachable;
    };
    // The last case puts the usable entry third, so the search has to go on past loopback and link
    // layer entries.
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{"lo", AF_INET, up | IFF_LOOPBACK}, {"lo", AF_INET6, up | IFF_LOOPBACK}}, false},
        {"link layer entry only", {{"eth0", AF_PACKET, up}}, false},
        {"address but down", {{"eth0", AF_INET, 0}}, false},
        {"up but no carrier", {{"wlan0", AF_INET, IFF_UP}}, false},
        {"up without an address", {{"eth0", AF_UNSPEC, up}}, false},
        {"ipv4", {{"eth0", AF_INET, up}}, true},
        {"ipv6 only", {{"wlan0", AF_INET6, up}}, true},
        {"loopback then a real one",
         {{"lo", AF_INET, up | IFF_LOOPBACK}, {"eth0", AF_PACKET, up}, {"eth0", AF_INET, up}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInterfaces list(c.ifaces);
        EXPECT_EQ(Reachability::hasUsableInterface(list.head()), c.reachable);
    }
}

TEST(Reachability, OverrideDecides) {
    Reachability r;
    r.setOverride(false);
    EXPECT_FALSE(r.isReachable());
    r.setOverride(true);
    EXPECT_TRUE(r.isReachable());
}

} // namespace
} // namespace wn
