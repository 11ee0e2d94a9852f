#pragma once
// The structured property-list reader: a dictionary from string keys to typed
// values, filled from XML text of the form <plist><dict>key value ...</dict></plist>.
// Keys keep the order of their first appearance, because the house-ad list
// gives meaning to the position of its entries.
#include "game/remote/PlistValue.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
class xml_document;
} // namespace pugi

class PlistReader {
  public:
    PlistReader() = default;
    // Creates the dictionary and runs Load on the text; check ok() afterwards.
    explicit PlistReader(std::string_view text);

    // Clears the dictionary and fills it from the text. On any fault (not
    // well-formed XML, no "plist" root or "dict" child, a key without a value,
    // a bad number, an element kind the format does not have: "Unsupported")
    // returns false with the reason in error() and leaves the dictionary empty,
    // so a caller never acts on half a document.
    bool Load(std::string_view text);

    // Whether the text is a property-list document at all: well-formed XML whose
    // root "plist" holds a "dict". Says nothing about the values; an empty text,
    // an HTML page or a document cut short are not one (reason in `error`).
    static bool IsDocument(std::string_view text, std::string* error = nullptr);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    const PlistValue* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // Keys in the order they first appear in the document.
    const std::vector<std::string>& keys() const { return order_; }

    // Stores a value; a key already present keeps its place and takes the new value.
    void set(std::string key, PlistValue value);

    // Nesting beyond this many dictionaries and arrays is refused: real documents
    // nest two or three deep, and a hostile one must not exhaust the stack.
    static constexpr int maxDepth = 64;

  private:
    void clear();
    // Parses the text and finds the top "dict"; on failure a reason in `error`.
    static pugi::xml_node OpenDict(pugi::xml_document& doc, std::string_view text, std::string& error);
    // Reads `dict`'s child elements two at a time: key text, then value.
    static bool Parse(PlistReader& target, const pugi::xml_node& dict, int depth, std::string& error);
    static bool ParseValue(const pugi::xml_node& element, PlistValue& out, int depth, std::string& error);
    static bool ParseArray(const pugi::xml_node& array, std::vector<PlistValue>& out, int depth,
                           std::string& error);

    std::vector<std::string> order_;
    std::map<std::string, PlistValue, std::less<>> values_;
    std::string error_;
};
