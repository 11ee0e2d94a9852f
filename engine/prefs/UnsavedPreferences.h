#pragma once
// What a quit could not commit to the preference file (another process held
// its write lock past the wait, say), kept in a side file beside it so the
// next start can merge it before anything reads the store.
//
// The changes are kept as the store would have committed them: whether every
// key stored before was deleted, then the values written since. The file is
// plain text a person can read:
//
//   wordnest unsaved preferences 1
//   cleared                                   (only after a delete-all)
//   int 9 4
//   CoinsCount1500
//   end 1 0123456789abcdef
//
// one entry per key (kind, key bytes, value bytes, then the key and the value
// with nothing between them, so any byte may appear in either), and a last line
// with the entry count and an FNV-1a hash of everything before it. A file that
// does not read back exactly (cut short, edited, another version) is refused
// whole: half a save merged over the store would mix two moments.
#include "engine/prefs/PreferenceStore.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wn {

class UnsavedPreferences {
  public:
    using Values = std::map<std::string, PreferenceStore::Value, std::less<>>;

    // Every key stored before these changes was deleted.
    bool cleared = false;
    // The values written since (after the delete-all, when there was one).
    Values values;

    bool empty() const { return !cleared && values.empty(); }
    // `later` happened after these changes: per key the later value wins, and a
    // later delete-all drops everything kept before it.
    void append(const UnsavedPreferences& later);

    std::string encode() const;
    // Null, with the reason, when `bytes` is not a whole file of this form.
    static std::optional<UnsavedPreferences> decode(std::string_view bytes, std::string& why);

    // Writes `path` whole or not at all: a temporary file beside it, synced,
    // renamed over it, and the folder synced so the rename itself lasts.
    bool writeFile(const std::string& path, std::string& why) const;
    // Null with the reason when the file cannot be read or does not decode.
    static std::optional<UnsavedPreferences> readFile(const std::string& path, std::string& why);
    // The temporary names writeFile uses for `path` start with this.
    static std::string temporaryPrefix(const std::string& path);
};

} // namespace wn
