/*
 * Keeps typed values in a map in memory, tells the back-end about changes through virtual hooks,
 * then runs the callbacks watching the changed keys. Writes go through set(), which drops one that
 * changes nothing; reads go straight to the map. Watchers sit in a registry that the store holds
 * and the PrefWatch tokens only refer to weakly, so either side may be destroyed first.
 */
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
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
    // Int 1 and Float 1.0 have different indexes and so count as different; past this check
    // std::get cannot throw.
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

// The new value is in the map before the hook and the callbacks run, so a callback that reads the
// key sees it.
void PreferenceStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    // Copied out of the map so the name stays valid even if the entry is removed during the calls
    // below.
    const std::string changedKey = it->first;
    changed(changedKey);
    notify({changedKey});
}

PrefWatch& PrefWatch::operator=(PrefWatch&& o) noexcept {
    // Without this check a self-move would end the registration.
    if (this != &o) {
        reset();
        registry_ = std::move(o.registry_);
        entry_ = std::move(o.entry_);
    }
    return *this;
}

void PrefWatch::reset() {
    if (!entry_) return;
    // A notify() already walking its snapshot still holds this entry; the flag is what makes it
    // skip the callback.
    entry_->alive = false;
    if (auto reg = registry_.lock()) std::erase(reg->entries, entry_);
    entry_.reset();
    registry_.reset();
}

PrefWatch PreferenceStore::watch(std::string_view key, std::function<void()> callback) {
    auto entry = std::make_shared<PrefWatch::Entry>();
    entry->key = std::string(key);
    entry->callback = std::move(callback);
    watchers_->entries.push_back(entry);
    return PrefWatch(watchers_, std::move(entry));
}

void PreferenceStore::notify(const std::vector<std::string>& keys) {
    if (watchers_->entries.empty()) return;
    // A callback may add or end registrations; walk a snapshot and skip the
    // ones ended meanwhile.
    const std::vector<std::shared_ptr<PrefWatch::Entry>> snapshot = watchers_->entries;
    // A registration added during the walk is not in the snapshot, so it first hears of the next
    // change.
    for (const auto& e : snapshot)
        if (e->alive && std::find(keys.begin(), keys.end(), e->key) != keys.end()) e->callback();
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefKind> PreferenceStore::kindOf(std::string_view key) const {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    // Relies on PrefKind listing its kinds in the order of Value's alternatives: a string has
    // index 2, which is PrefKind::String.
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
    // Taken before the clear, since notify() needs the names. Callbacks run last, after the
    // back-end hook, so a value one of them writes comes after the clear and is kept.
    std::vector<std::string> gone = keys();
    values_.clear();
    clearedAll();
    notify(gone);
}

bool PreferenceStore::save() {
    return commitNow();
}

void PreferenceStore::flushFrame() {
    commitFrame();
}

} // namespace wn
