// The --fault option (and the fault control endpoint): any text is either
// refused with a reason or gives a fault within its bounds, whose written
// form reads back as the same fault.
#include "tools/devserver/Fault.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using wn::devserver::Fault;
using wn::devserver::FaultAssignment;

namespace {

void checkBounds(const Fault& f) {
    if (f.delayMs < 0 || f.delayMs > 600000) __builtin_trap();
    if (f.status != 0 && (f.status < 100 || f.status > 599)) __builtin_trap();
    if (f.oversizeBytes > (std::size_t(256) << 20)) __builtin_trap();
    if (int(f.status != 0) + int(f.truncate) + int(f.oversizeBytes != 0) + int(f.reset) + int(!f.redirect.empty()) > 1)
        __builtin_trap();
    if (f.redirect.find(',') != std::string::npos) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (std::optional<Fault> f = Fault::parse(text, &error)) {
        checkBounds(*f);
        const std::string written = f->describe();
        if (written != "none") { // a fault that does nothing has no written form
            std::optional<Fault> again = Fault::parse(written);
            if (!again || again->describe() != written) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap(); // a refusal says why
    }
    error.clear();
    if (std::optional<FaultAssignment> a = FaultAssignment::parse(text, &error)) {
        if (a->path.empty() || (a->path != "*" && a->path[0] != '/')) __builtin_trap();
        checkBounds(a->fault);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
