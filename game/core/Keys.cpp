/*
 * Builds the preference keys composed at run time by joining their parts with no separator, and
 * tests string flags against an exact marker.
 */
#include "game/core/Keys.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/SharedPreferences.h"

namespace {
std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}
} // namespace

std::string Keys::cleanOnce(std::string_view scene) {
    return join("cleanOnce", scene);
}

std::string Keys::storyEnd(std::string_view story, std::string_view scene) {
    return join(story, scene);
}

// The level is unpadded decimal: story "a", level 12, scene "b" gives "a12b", the same key as
// story "a1", level 2.
std::string Keys::storyLevelDone(std::string_view story, int level, std::string_view scene) {
    return join(story, std::to_string(level), scene);
}

std::string Keys::dialogueLinesRead(std::string_view story, int level, std::string_view scene) {
    // join takes at most three parts, so story and level are joined first; that temporary outlives
    // the outer call.
    return join("linesRead", join(story, std::to_string(level)), scene);
}

std::string Keys::furnitureVariant(std::string_view objectName, std::string_view scene) {
    return join(objectName, scene);
}

std::string Keys::adVersion(int index) {
    return join(SharedPreferences::adVersion, std::to_string(index));
}

bool Keys::isFlagSet(const wn::PreferenceStore& store, std::string_view key, std::string_view marker) {
    const wn::PreferenceStore::Value* v = store.find(key);
    // A missing key or a value of another type gives null here, so the flag reads as not set.
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s && *s == marker;
}
