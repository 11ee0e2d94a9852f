/*
 * Turns a flat property list into a map of texts by sorting fragments rather than parsing
 * elements. The text is first cut at the opening tags, then each piece goes into a list of keys or
 * a list of values according to the closing tag found in it. The two lists are finally joined
 * index by index, so the order of the pieces must survive every step.
 */
#include "game/remote/FlatPlistScanner.h"

#include "game/remote/DecimalNumber.h"

#include <vector>

namespace {

constexpr std::string_view separators[] = {"<key>", "<string>", "<integer>"};

// Splits at every separator; pieces between two adjacent separators stay (empty).
std::vector<std::string_view> splitAtSeparators(std::string_view text) {
    // The pieces are views into the caller's text, which must outlive them; scan copies what it
    // keeps into strings.
    std::vector<std::string_view> pieces;
    std::size_t pieceStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t matched = 0;
        if (text[i] == '<')
            for (std::string_view sep : separators)
                if (text.compare(i, sep.size(), sep) == 0) {
                    matched = sep.size();
                    break;
                }
        if (matched) {
            pieces.push_back(text.substr(pieceStart, i - pieceStart));
            i += matched;
            pieceStart = i;
        } else {
            ++i;
        }
    }
    // The rest is pushed even when empty, so there is at least one piece.
    // "<key>a</key><string>b</string>" gives "", "a</key>" and "b</string>"; the first has no
    // closing tag and is ignored by scan.
    pieces.push_back(text.substr(pieceStart));
    return pieces;
}

std::string removeAll(std::string_view text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(what, at)) != std::string_view::npos; at = hit + what.size())
        out.append(text.substr(at, hit - at));
    out.append(text.substr(at));
    return out;
}

bool contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

} // namespace

std::optional<FlatPlistScanner::FlatDictionary> FlatPlistScanner::scan(std::string_view text,
                                                                       std::string* error) {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    for (std::string_view piece : splitAtSeparators(text)) {
        if (contains(piece, "</key>")) keys.emplace_back(DecimalNumber::trim(removeAll(piece, "</key>")));
        std::string_view closing;
        if (contains(piece, "</string>"))
            closing = "</string>";
        else if (contains(piece, "</integer>"))
            closing = "</integer>";
        else
            continue;
        // The last piece also carries the closing tags of the enclosing elements, so removing its
        // own tag would not be enough: "5</integer></dict></plist>" must give "5".
        if (contains(piece, "</dict>")) {
            // The document's last value: the text up to the first closing tag. An
            // empty element there (nothing before "</") is the empty string.
            values.emplace_back(DecimalNumber::trim(piece.substr(0, piece.find("</"))));
        } else {
            values.emplace_back(DecimalNumber::trim(removeAll(piece, closing)));
        }
    }
    // This check keeps values[i] in range in the loop below. Surplus values pass and are dropped,
    // because that loop runs over the keys.
    if (values.size() < keys.size()) {
        if (error)
            *error = std::to_string(keys.size()) + " keys but only " + std::to_string(values.size()) +
                     " string or integer values";
        return std::nullopt;
    }
    FlatDictionary map;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!map.emplace(keys[i], values[i]).second) {
            if (error) *error = "The key \"" + keys[i] + "\" appears twice";
            return std::nullopt;
        }
    return map;
}
