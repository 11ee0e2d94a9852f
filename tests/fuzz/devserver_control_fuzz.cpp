// A control request: the command name (up to the first newline of the input)
// and its body. Any of them is refused with a reason or read into a value the
// server can apply as it is.
#include "tools/devserver/ControlCommand.h"
#include "tools/devserver/DevServer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using wn::devserver::ControlCommand;
using wn::devserver::DevServer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = in.find('\n');
    const std::string_view name = in.substr(0, nl);
    const std::string_view body = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    std::string error;
    std::optional<ControlCommand> c = ControlCommand::parse(name, body, &error);
    if (!c) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!ControlCommand::known(name)) __builtin_trap();
    switch (c->kind) {
    case ControlCommand::Kind::SetFault:
        if (c->fault.fault.delayMs < 0 || c->fault.fault.delayMs > 600000 || c->fault.path.empty()) __builtin_trap();
        break;
    case ControlCommand::Kind::AdFill: {
        if (!(c->adFill.share >= 0 && c->adFill.share <= 1)) __builtin_trap();
        const auto& f = DevServer::adFormats;
        if (c->adFill.format != "*" && std::find(f.begin(), f.end(), c->adFill.format) == f.end()) __builtin_trap();
        break;
    }
    case ControlCommand::Kind::AdLatency:
        if (c->adLatencyMs < 0 || c->adLatencyMs > wn::devserver::maxAdLatencyMs) __builtin_trap();
        break;
    case ControlCommand::Kind::Country:
    case ControlCommand::Kind::LookupStatus:
        if (c->word != body) __builtin_trap();
        break;
    case ControlCommand::Kind::ClearFaults: break;
    }
    return 0;
}
