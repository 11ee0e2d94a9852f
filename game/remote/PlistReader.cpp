/*
 * Reads an XML property list into a keyed set of typed values. OpenDict parses the text and finds
 * the top dict; IsDocument stops there, while Load goes on to Parse, which hands each value to
 * ParseValue, and that one calls Parse or ParseArray again for nested containers. A failure at any
 * depth fails the whole Load and leaves only error_ filled. The XML document lives only during the
 * call, so text is copied out of it.
 */
#include "game/remote/PlistReader.h"

#include "game/remote/DecimalNumber.h"

#include <pugixml.hpp>

#include <cstring>

namespace {

// All text below the element, in document order, the way a key or string
// element's content is meant to be read (CDATA and entities included). Walks
// without recursion: the element may hold anything.
std::string textContent(const pugi::xml_node& element) {
    std::string out;
    pugi::xml_node n = element.first_child();
    // Goes down first, then on to the next sibling. A string element holding "a", an inner element
    // with "c", and then "d" gives "acd".
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until some ancestor has a next sibling; stopping at element keeps the walk from
        // running on into the elements that follow it.
        while (n && n != element && !n.next_sibling())
            n = n.parent();
        if (!n || n == element) break;
        n = n.next_sibling();
    }
    return out;
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

pugi::xml_node nextElement(const pugi::xml_node& node) {
    for (pugi::xml_node n = node.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

std::string quoted(std::string_view text) {
    constexpr std::size_t shown = 40;
    if (text.size() > shown) return "\"" + std::string(text.substr(0, shown)) + "...\"";
    return "\"" + std::string(text) + "\"";
}

} // namespace

PlistReader::PlistReader(std::string_view text) {
    Load(text);
}

void PlistReader::clear() {
    order_.clear();
    values_.clear();
    error_.clear();
}

const PlistValue* PlistReader::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Setting a key twice keeps its first place in order_ but takes the last value.
void PlistReader::set(std::string key, PlistValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
        return;
    }
    // The key is copied into order_ first, because the next line moves from it.
    order_.push_back(key);
    values_.emplace(std::move(key), std::move(value));
}

// The returned node is only a handle into doc, so the caller must keep doc alive while using it. A
// null node means failure, with the reason in error.
pugi::xml_node PlistReader::OpenDict(pugi::xml_document& doc, std::string_view text, std::string& error) {
    // Keep a string element that holds only spaces, but not the indentation between elements.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("Not well-formed XML: ") + parsed.description() + " at offset " +
                std::to_string(parsed.offset);
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        error = "The root element is not \"plist\"";
        return {};
    }
    pugi::xml_node dict = root.child("dict");
    if (!dict) error = "The plist holds no \"dict\"";
    return dict;
}

// Checks only the outer shape: a document whose integer element holds "abc" passes here and fails
// in Load.
bool PlistReader::IsDocument(std::string_view text, std::string* error) {
    pugi::xml_document doc;
    std::string why;
    if (OpenDict(doc, text, why)) return true;
    if (error) *error = why;
    return false;
}

bool PlistReader::Load(std::string_view text) {
    clear();
    pugi::xml_document doc;
    pugi::xml_node dict = OpenDict(doc, text, error_);
    if (!dict) return false;
    // A separate string, since the clear() on failure also empties error_.
    std::string error;
    if (!Parse(*this, dict, 1, error)) {
        clear();
        error_ = error.empty() ? "Unreadable property list" : error;
        return false;
    }
    return true;
}

// Elements are taken two at a time, the first as key and the second as its value, so an odd count
// fails. An empty dict is valid.
bool PlistReader::Parse(PlistReader& target, const pugi::xml_node& dict, int depth, std::string& error) {
    for (pugi::xml_node key = firstElement(dict); key;) {
        pugi::xml_node value = nextElement(key);
        if (!value) {
            error = "The key " + quoted(textContent(key)) + " has no value";
            return false;
        }
        PlistValue v;
        if (!ParseValue(value, v, depth, error)) return false;
        target.set(textContent(key), std::move(v));
        key = nextElement(value);
    }
    return true;
}

bool PlistReader::ParseValue(const pugi::xml_node& element, PlistValue& out, int depth, std::string& error) {
    const char* name = element.name();
    if (std::strcmp(name, "string") == 0) {
        out = PlistValue::fromString(textContent(element));
    } else if (std::strcmp(name, "integer") == 0) {
        std::string text = textContent(element);
        auto i = DecimalNumber::parseInt32(text);
        if (!i) {
            error = "Not an integer: " + quoted(text);
            return false;
        }
        out = PlistValue::fromInteger(*i);
    } else if (std::strcmp(name, "real") == 0) {
        std::string text = textContent(element);
        auto f = DecimalNumber::parseFloat(text);
        if (!f) {
            error = "Not a real number: " + quoted(text);
            return false;
        }
        out = PlistValue::fromReal(*f);
    } else if (std::strcmp(name, "true") == 0) {
        out = PlistValue::fromBoolean(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = PlistValue::fromBoolean(false);
    } else if (std::strcmp(name, "dict") == 0) {
        // The top dict has depth 1 and each nested dict or array adds one, so containers are read
        // down to depth maxDepth. The check comes before the recursion and so bounds the stack.
        if (depth >= maxDepth) {
            error = "Nested too deeply";
            return false;
        }
        PlistReader nested;
        if (!Parse(nested, element, depth + 1, error)) return false;
        out = PlistValue::fromDict(std::move(nested));
    } else if (std::strcmp(name, "array") == 0) {
        if (depth >= maxDepth) {
            error = "Nested too deeply";
            return false;
        }
        std::vector<PlistValue> items;
        if (!ParseArray(element, items, depth + 1, error)) return false;
        out = PlistValue::fromArray(std::move(items));
    } else {
        // An element of another kind, such as date or data, is not skipped but makes the whole
        // Load fail.
        error = "Unsupported";
        return false;
    }
    return true;
}

bool PlistReader::ParseArray(const pugi::xml_node& array, std::vector<PlistValue>& out, int depth,
                             std::string& error) {
    // On failure out may hold the items read so far; ParseValue then drops them.
    for (pugi::xml_node e = firstElement(array); e; e = nextElement(e)) {
        PlistValue v;
        if (!ParseValue(e, v, depth, error)) return false;
        out.push_back(std::move(v));
    }
    return true;
}
