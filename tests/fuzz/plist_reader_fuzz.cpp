// Feeds arbitrary bytes to the structured property-list reader: it must accept
// or refuse every input without a crash, and what it accepts must be whole.
#include "game/remote/PlistReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Visits every value below `dict`, checking the reader's own promises.
void walk(const PlistReader& dict, int depth);

void walkValue(const PlistValue& v, int depth) {
    if (depth > PlistReader::maxDepth) __builtin_trap();
    switch (v.kind()) {
    case PlistValue::Kind::Dict:
        if (!v.asDict()) __builtin_trap();
        walk(*v.asDict(), depth + 1);
        break;
    case PlistValue::Kind::Array:
        for (const PlistValue& item : *v.asArray())
            walkValue(item, depth + 1);
        break;
    case PlistValue::Kind::String:
        if (!v.asString() || v.asInteger()) __builtin_trap();
        break;
    default:
        if (v.asString()) __builtin_trap();
        break;
    }
}

void walk(const PlistReader& dict, int depth) {
    if (!dict.ok()) __builtin_trap();
    if (dict.keys().size() != dict.size()) __builtin_trap();
    for (const std::string& key : dict.keys()) {
        const PlistValue* v = dict.find(key);
        if (!v) __builtin_trap();
        walkValue(*v, depth);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlistReader reader(text);
    if (reader.ok()) {
        walk(reader, 1);
    } else if (reader.error().empty() || !reader.empty()) {
        __builtin_trap(); // a refusal says why and keeps nothing
    }
    // Loading again over a filled reader gives the same answer.
    PlistReader again(text);
    if (again.Load(text) != reader.ok() || again.size() != reader.size()) __builtin_trap();
    return 0;
}
