// The settings file: any text must give settings whose every lookup returns
// a string (the default when the file or the field is at fault).
#include "engine/platform/Log.h"
#include "game/remote/GameSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    wn::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    GameSettings s = GameSettings::parse(text, "settings.json");
    for (std::string_view key : {GameSettings::remoteConfigIndexUrl, GameSettings::ipLookupEndpoint,
                                 GameSettings::feedbackFormUrl, std::string_view("")}) {
        if (!s.has(key) && s.getString(key, "dflt") != "dflt") __builtin_trap();
        (void)s.requireString(key);
    }
    return 0;
}
