#pragma once
// The flat property-list scanner: a plain text splitter, not an XML parser. It
// splits the text at "<key>", "<string>" and "<integer>" and pairs keys with
// values by their order alone, so it reads exactly a flat dictionary of string
// and integer values in any white-space layout (integers stay text, entities
// stay as written). Any other value element adds a key without a value and
// shifts every later pairing.
#include <map>
#include <optional>
#include <string>
#include <string_view>

class FlatPlistScanner {
  public:
    using FlatDictionary = std::map<std::string, std::string>;

    // Fewer values than keys, or a key given twice, fail: nullopt, with the
    // reason in `error` when given.
    static std::optional<FlatDictionary> scan(std::string_view text, std::string* error = nullptr);

    FlatPlistScanner() = delete;
};
