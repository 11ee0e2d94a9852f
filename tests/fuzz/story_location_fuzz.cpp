// A location's story file is shipped JSON read by one builder: whatever the
// file holds, reading and checking it must give data or one fault line.
#include "engine/platform/Log.h"
#include "game/story/LocationFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    std::optional<LocationData> location = LocationFile::parse(text, "story/fuzz.json", fault);
    // Data and a fault never come together; a refusal always says why.
    if (location.has_value() == !fault.empty()) __builtin_trap();
    if (location) (void)LocationFile::check(*location);
    return 0;
}
