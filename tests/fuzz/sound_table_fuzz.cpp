// Sound tables are shipped JSON: whatever a table holds, reading it must log
// and return, keeping only entries with a known sound name.
#include "engine/platform/Log.h"
#include "game/shell/SoundsData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // No audio system: clip files are not opened, every other rule runs.
    SoundsData table = SoundsData::parse(text, "/nonexistent", nullptr, "fuzz.json");
    for (const SoundsInfo& s : table.AllSounds) {
        if (!(s.voulme >= 0.0f && s.voulme <= 1.0f)) __builtin_trap();
        if (table.find(s.sName) == nullptr) __builtin_trap();
    }
    return 0;
}
