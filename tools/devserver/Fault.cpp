/*
 * Converts fault text to a Fault and back. The text is cut at commas and each action is applied in
 * turn to one Fault, so a repeated action overwrites the earlier value; the combination is checked
 * only once all are in. A path assignment splits off its path first and hands the rest to the same
 * parser. Failures come back as nullopt, with a message if the caller passed a string for it.
 */
#include "tools/devserver/Fault.h"

#include <charconv>

namespace wn::devserver {

namespace {

// The end check makes the whole text count: "50x" fails although 50 was read. `out` may already be
// changed on failure, which does no harm here because the callers give up the whole Fault.
template <class T> bool parseNumber(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool apply(std::string_view action, Fault& f, std::string* error) {
    std::string_view name = action, arg;
    bool hasArg = false;
    // Only the first colon splits, so a redirect target keeps its own: "redirect:a:b" gives the
    // argument "a:b".
    if (auto colon = action.find(':'); colon != std::string_view::npos) {
        name = action.substr(0, colon);
        arg = action.substr(colon + 1);
        hasArg = true;
    }
    const std::string quoted = "\"" + std::string(action) + "\"";
    if (name == "delay") {
        if (!hasArg || !parseNumber(arg, f.delayMs) || f.delayMs < 0 || f.delayMs > 600000)
            return fail(error, quoted + ": delay needs milliseconds (0 to 600000)");
    } else if (name == "status") {
        if (!hasArg || !parseNumber(arg, f.status) || f.status < 100 || f.status > 599)
            return fail(error, quoted + ": status needs an HTTP status (100 to 599)");
    } else if (name == "truncate") {
        if (hasArg) return fail(error, quoted + ": truncate takes no value");
        f.truncate = true;
    } else if (name == "oversize") {
        // Set before the argument is looked at, so a bare "oversize" means (2 << 20) + 1 = 2097153
        // bytes. An explicit 0 is refused because 0 in this field means no such fault.
        f.oversizeBytes = Fault::defaultOversizeBytes;
        if (hasArg && (!parseNumber(arg, f.oversizeBytes) || f.oversizeBytes == 0 ||
                       f.oversizeBytes > (std::size_t(256) << 20)))
            return fail(error, quoted + ": oversize needs a size in bytes (1 to 268435456)");
    } else if (name == "reset") {
        if (hasArg) return fail(error, quoted + ": reset takes no value");
        f.reset = true;
    } else if (name == "redirect") {
        if (!hasArg || arg.empty()) return fail(error, quoted + ": redirect needs a URL");
        f.redirect = std::string(arg);
    } else {
        return fail(error, quoted + ": not one of delay, status, truncate, oversize, reset, redirect");
    }
    return true;
}

} // namespace

std::optional<Fault> Fault::parse(std::string_view text, std::string* error) {
    Fault f;
    if (text.empty()) {
        fail(error, "an empty fault");
        return std::nullopt;
    }
    std::size_t from = 0;
    // A trailing or doubled comma yields an empty action, which apply() refuses as unknown.
    while (true) {
        std::size_t comma = text.find(',', from);
        std::string_view action =
            text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
        if (!apply(action, f, error)) return std::nullopt;
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    // Each of these decides the answer by itself, so at most one may be set. The delay is not
    // counted: "delay:2000,status:503" sums to 1 and passes, "status:500,reset" sums to 2 and
    // fails.
    if (int(f.status != 0) + int(f.truncate) + int(f.oversizeBytes != 0) + int(f.reset) +
            int(!f.redirect.empty()) >
        1) {
        fail(error, "\"" + std::string(text) +
                        "\": status, truncate, oversize, reset and redirect exclude each other");
        return std::nullopt;
    }
    return f;
}

std::optional<FaultAssignment> FaultAssignment::parse(std::string_view text, std::string* error) {
    // The first '=' ends the path, so a redirect URL may contain more of them but a path cannot.
    // Refusing position 0 also keeps path[0] below valid.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        fail(error, "\"" + std::string(text) + "\": a fault is PATH=FAULT, e.g. /info.plist=delay:5000");
        return std::nullopt;
    }
    std::string path(text.substr(0, eq));
    if (path != "*" && path[0] != '/') {
        fail(error, "\"" + path + "\": a fault path starts with / (or is * for every path)");
        return std::nullopt;
    }
    std::optional<Fault> fault = Fault::parse(text.substr(eq + 1), error);
    if (!fault) return std::nullopt;
    return FaultAssignment{std::move(path), std::move(*fault)};
}

// Writes the actions in a fixed order, whatever order they were parsed in. A zero delay is left
// out, so "delay:0" comes back as "none", which parse() does not accept.
std::string Fault::describe() const {
    std::string out;
    auto add = [&out](const std::string& s) { out += (out.empty() ? "" : ",") + s; };
    if (delayMs) add("delay:" + std::to_string(delayMs));
    if (status) add("status:" + std::to_string(status));
    if (truncate) add("truncate");
    if (oversizeBytes) add("oversize:" + std::to_string(oversizeBytes));
    if (reset) add("reset");
    if (!redirect.empty()) add("redirect:" + redirect);
    return out.empty() ? "none" : out;
}

} // namespace wn::devserver
