#include "engine/prefs/PreferenceStore.h"

#include <cstring>

namespace wn {

std::string_view prefKindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int:
        return "int";
    case PrefKind::Float:
        return "float";
    case PrefKind::String:
        return "string";
    }
    return "?";
}

namespace {
// Floats compare by their bits so that writing -0.0 over 0.0 (or one NaN over
// another) still counts as a change and reaches the disk unaltered.
bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}
} // namespace

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t def) const {
    const Value* v = find(key);
    const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float PreferenceStore::getFloat(std::string_view key, float def) const {
    const Value* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}
void PreferenceStore::setFloat(std::string_view key, float value) {
    set(key, value);
}
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void PreferenceStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    changed(it->first);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefKind> PreferenceStore::kindOf(std::string_view key) const {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    return static_cast<PrefKind>(v->index());
}

const PreferenceStore::Value* PreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_)
        out.push_back(k);
    return out;
}

void PreferenceStore::deleteAll() {
    values_.clear();
    clearedAll();
}

bool PreferenceStore::save() {
    return commitNow();
}

void PreferenceStore::flushFrame() {
    commitFrame();
}

} // namespace wn
