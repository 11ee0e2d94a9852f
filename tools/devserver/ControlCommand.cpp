/*
 * Turns the name and body of a control request into a checked value and applies nothing itself.
 * ControlCommand::parse picks the kind by name and hands the body to the parser of that kind.
 * Refusals come back as nullopt, with the reason written through an optional error pointer. The
 * words for country and lookup-status are taken unchecked, and clear ignores its body.
 */
#include "tools/devserver/ControlCommand.h"

#include "tools/devserver/DevServer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace wn::devserver {

namespace {

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

} // namespace

std::optional<AdFillShare> AdFillShare::parse(std::string_view text, std::string* error) {
    const std::size_t eq = text.find('=');
    AdFillShare a;
    // Without a '=' the position is npos and this takes the whole text; the npos test below still
    // refuses it.
    a.format = std::string(text.substr(0, eq));
    const bool known = a.format == "*" || std::find(DevServer::adFormats.begin(), DevServer::adFormats.end(),
                                                    a.format) != DevServer::adFormats.end();
    bool valid = false;
    if (known && eq != std::string_view::npos) {
        // strtod needs a terminated string, which a string_view does not promise. "0.5" ends on
        // the terminator and passes, while "0.5x" stops early and "1.5" is out of range.
        const std::string v(text.substr(eq + 1));
        char* end = nullptr;
        a.share = std::strtod(v.c_str(), &end);
        // Written the other way round a NaN would pass.
        valid = !v.empty() && *end == '\0' && a.share >= 0 && a.share <= 1;
    }
    if (!valid) {
        fail(error, "\"" + std::string(text) +
                        "\": an ad fill is FORMAT=SHARE, FORMAT one of interstitial, video, rewarded, banner or *, "
                        "SHARE from 0 to 1");
        return std::nullopt;
    }
    return a;
}

std::optional<int> parseAdLatencyMs(std::string_view text, std::string* error) {
    int ms = -1;
    // All of the text must be used up: "250" gives 250, while "250ms" stops at the m and is
    // refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ms < 0 || ms > maxAdLatencyMs) {
        fail(error, "\"" + std::string(text) + "\": an ad latency is milliseconds, 0 to " +
                        std::to_string(maxAdLatencyMs));
        return std::nullopt;
    }
    return ms;
}

bool ControlCommand::known(std::string_view name) {
    // The same names stand in parse() and in commandNames, so a new command goes into all three.
    for (std::string_view n : {"fault", "clear", "country", "lookup-status", "ad-fill", "ad-latency"})
        if (name == n) return true;
    return false;
}

std::optional<ControlCommand> ControlCommand::parse(std::string_view name, std::string_view body,
                                                    std::string* error) {
    ControlCommand c;
    if (name == "fault") {
        c.kind = Kind::SetFault;
        std::optional<FaultAssignment> f = FaultAssignment::parse(body, error);
        if (!f) return std::nullopt;
        c.fault = std::move(*f);
    } else if (name == "clear") {
        c.kind = Kind::ClearFaults;
    } else if (name == "country") {
        c.kind = Kind::Country;
        c.word = std::string(body);
    } else if (name == "lookup-status") {
        c.kind = Kind::LookupStatus;
        c.word = std::string(body);
    } else if (name == "ad-fill") {
        c.kind = Kind::AdFill;
        std::optional<AdFillShare> a = AdFillShare::parse(body, error);
        if (!a) return std::nullopt;
        c.adFill = std::move(*a);
    } else if (name == "ad-latency") {
        c.kind = Kind::AdLatency;
        std::optional<int> ms = parseAdLatencyMs(body, error);
        if (!ms) return std::nullopt;
        c.adLatencyMs = *ms;
    } else {
        fail(error, "\"" + std::string(name) + "\": control commands are " + std::string(commandNames));
        return std::nullopt;
    }
    return c;
}

} // namespace wn::devserver
