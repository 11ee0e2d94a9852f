#pragma once
// Limits every request carries. Nothing the game fetches (property lists, a
// geolocation answer, house-ad pictures) needs more than these defaults.
#include <cstddef>

namespace wn {

struct HttpOptions {
    double connectTimeout = 5;      // seconds to establish the connection (TLS included)
    double totalTimeout = 10;       // seconds for the whole transfer, redirects included
    std::size_t maxBytes = 1 << 20; // a larger body fails as "too large"
    int maxRedirects = 3;
};

} // namespace wn
