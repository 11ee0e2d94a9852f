// The country lookup's answer comes from the network: any bytes must give a
// record (possibly empty) without a crash, and deep nesting must be refused.
#include "engine/platform/Log.h"
#include "game/remote/IPData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    IPData d = IPData::fromJson(text);
    // A record that decides the gate holds what the text said.
    if (d.status == "success" && text.find("success") == std::string_view::npos) __builtin_trap();
    return 0;
}
