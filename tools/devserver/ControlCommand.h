#pragma once
// What a request to the development server's control endpoints asks for,
// read from its path and body: POST /_control/NAME with the value as the body
// (curl -d 'PATH=FAULT' .../_control/fault). Reading is apart from applying,
// so the command line and the endpoint read alike.
#include "tools/devserver/Fault.h"

#include <optional>
#include <string>
#include <string_view>

namespace wn::devserver {

// "FORMAT=SHARE": FORMAT one of the ad formats or * for all, SHARE from 0 to 1.
struct AdFillShare {
    std::string format;
    double share = 1;

    static std::optional<AdFillShare> parse(std::string_view text, std::string* error = nullptr);
};

// Milliseconds of ad latency: a whole number from 0 to maxAdLatencyMs.
constexpr int maxAdLatencyMs = 600000;
std::optional<int> parseAdLatencyMs(std::string_view text, std::string* error = nullptr);

struct ControlCommand {
    enum class Kind { SetFault, ClearFaults, Country, LookupStatus, AdFill, AdLatency };

    static constexpr std::string_view pathPrefix = "/_control/";
    static constexpr std::string_view commandNames =
        "fault, clear, country, lookup-status, ad-fill, ad-latency";

    Kind kind = Kind::ClearFaults;
    FaultAssignment fault;   // SetFault
    AdFillShare adFill;      // AdFill
    int adLatencyMs = 0;     // AdLatency
    std::string word;        // Country (empty: none), LookupStatus

    // Is `name` (the path after pathPrefix) one of the commands?
    static bool known(std::string_view name);
    // Nullopt, with the reason, for a name that is not a command or a body
    // that is no value of it.
    static std::optional<ControlCommand> parse(std::string_view name, std::string_view body,
                                               std::string* error = nullptr);
};

} // namespace wn::devserver
