// The shipped definitions table (word, part of speech, gloss; one sense a
// line): any bytes must read into a table without a crash.
#include "game/play/LevelEndDefinition.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::unordered_map<std::string, std::vector<std::string>> senses;
    LevelEndDefinition::parseTable(text, senses);
    for (const auto& [word, list] : senses) {
        if (word.empty() || list.empty()) __builtin_trap();
        for (const std::string& sense : list)
            if (sense.find(": ") == std::string::npos) __builtin_trap();
    }
    return 0;
}
