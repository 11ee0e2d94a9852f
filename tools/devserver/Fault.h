#pragma once
// What the development server does wrong on purpose for one path, so the game's
// handling of slow, failing and broken servers can be tried by hand and tested.
// Written "delay:5000", "status:500", "truncate", "oversize:2097152", "reset",
// "redirect:URL" (a URL without commas), or several joined by commas
// ("delay:2000,status:503").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wn::devserver {

struct Fault {
    int delayMs = 0;               // wait this long before answering (or resetting)
    int status = 0;                // answer with this HTTP status and a short body
    bool truncate = false;         // announce the whole body, send half of it, hang up
    std::size_t oversizeBytes = 0; // answer with a body of this many bytes instead
    bool reset = false;            // drop the connection with a TCP reset, no answer at all
    std::string redirect;          // answer 302 with this Location (any scheme, on purpose)

    static constexpr std::size_t defaultOversizeBytes = (2u << 20) + 1;

    // Nullopt (with the reason) for anything that is not the syntax above.
    static std::optional<Fault> parse(std::string_view text, std::string* error = nullptr);
    // The fault text back, for the server's start-up lines.
    std::string describe() const;
};

// "PATH=FAULT" as --fault and the fault control endpoint take it: PATH starts
// with / or is * for every path.
struct FaultAssignment {
    std::string path;
    Fault fault;

    static std::optional<FaultAssignment> parse(std::string_view text, std::string* error = nullptr);
};

} // namespace wn::devserver
