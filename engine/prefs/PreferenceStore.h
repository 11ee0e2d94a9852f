#pragma once
// The player's key-value store: every piece of state that outlives a screen.
// Keys are case-sensitive; each key holds one value of one kind, the kind last
// written (writing another kind replaces the value). Reads come from memory, so
// they are cheap enough for per-frame use; how writes reach the disk is up to
// the back-end (see SqlitePreferenceStore).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wn {

enum class PrefKind { Int, Float, String };

// A registration made with PreferenceStore::watch. The callback runs for as
// long as this object lives; destroying it (say, with the component that holds
// it) ends the registration. Outliving the store is harmless.
class PrefWatch {
  public:
    struct Entry {
        std::string key;
        std::function<void()> callback;
        bool alive = true;
    };
    struct Registry {
        std::vector<std::shared_ptr<Entry>> entries;
    };

    PrefWatch() = default;
    PrefWatch(std::weak_ptr<Registry> registry, std::shared_ptr<Entry> entry)
        : registry_(std::move(registry)), entry_(std::move(entry)) {}
    PrefWatch(PrefWatch&& o) noexcept { *this = std::move(o); }
    PrefWatch& operator=(PrefWatch&& o) noexcept;
    PrefWatch(const PrefWatch&) = delete;
    PrefWatch& operator=(const PrefWatch&) = delete;
    ~PrefWatch() { reset(); }

    void reset();
    bool active() const { return entry_ && entry_->alive; }

  private:
    std::weak_ptr<Registry> registry_;
    std::shared_ptr<Entry> entry_;
};

// "int", "float" or "string": the names the prefs tool prints.
std::string_view prefKindName(PrefKind kind);

class PreferenceStore {
  public:
    using Value = std::variant<std::int32_t, float, std::string>;

    PreferenceStore() = default;
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key that is absent, or holds another kind, reads as the caller's default.
    std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // The only way to tell a missing key from one that holds its default.
    bool hasKey(std::string_view key) const;
    std::optional<PrefKind> kindOf(std::string_view key) const;
    // The stored value itself, or null; for tools that print whatever is there.
    const Value* find(std::string_view key) const;
    // Every stored key, sorted (byte order).
    std::vector<std::string> keys() const;

    // Calls `callback` after every real change of `key` (a write of another
    // value, or deleteAll while the key existed), on the thread that wrote.
    [[nodiscard]] PrefWatch watch(std::string_view key, std::function<void()> callback);

    // Removes every key; afterwards the game behaves as on a first start.
    void deleteAll();
    // Makes every write so far durable before returning (explicit saves, pause,
    // quit). Returns false when the values could not be put on disk; they stay
    // in memory either way.
    bool save();
    // Called by the app once at the end of every frame: hands the frame's
    // writes to the back-end as one batch.
    void flushFrame();

  protected:
    // Back-end hooks. changed() is called after a value really changed (writing
    // the value a key already holds is not a change).
    virtual void changed(const std::string& key) = 0;
    virtual void clearedAll() = 0;
    virtual void commitFrame() = 0;
    virtual bool commitNow() = 0;

    // Fills the map from storage without calling changed().
    void load(std::map<std::string, Value, std::less<>> values) { values_ = std::move(values); }

  private:
    void set(std::string_view key, Value value);
    void notify(const std::vector<std::string>& keys);

    std::shared_ptr<PrefWatch::Registry> watchers_ = std::make_shared<PrefWatch::Registry>();

    std::map<std::string, Value, std::less<>> values_;
};

} // namespace wn
