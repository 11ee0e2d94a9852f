/*
 * Checks the XML level catalogue and reports each problem with its line and its pack, world and
 * level position. The bytes are parsed once, then a single walk goes down from packs to worlds to
 * levels, passing the position by value and adding to shared statistics. Each level's lists are
 * turned into plain items and handed to the level checker, whose summary comes back up so that a
 * world can compare its declared letter maximum with its levels. The walk also remembers letter
 * sets across the whole catalogue to find repeats, so it depends on visiting levels in document
 * order.
 */
#include "tools/contentcheck/CatalogueChecker.h"

#include "tools/contentcheck/LevelChecker.h"
#include "tools/contentcheck/LineIndex.h"

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>

namespace wn::contentcheck {
namespace {

// The fault messages spell these limits out as text, so a changed limit needs its message changed
// too.
constexpr int kMaxPacks = 7;
constexpr int kMaxWorldsPerPack = 5;

// Escapes stay undecoded so that a character reference in a list can be seen;
// comments, processing instructions and whitespace-only text are kept because
// the game's reader counts such nodes as worlds and levels.
constexpr unsigned kParseFlags = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_comments |
                                 pugi::parse_pi | pugi::parse_declaration | pugi::parse_doctype |
                                 pugi::parse_ws_pcdata;

// Empty text counts as blank. The loop has to stop at the terminator itself, because strchr would
// also find a zero byte.
bool isBlank(const char* text) {
    for (; *text; ++text)
        if (!std::strchr(" \t\r\n", *text)) return false;
    return true;
}

// Whitespace between elements is dropped by the game's reader, so it is no node.
bool ignorable(const pugi::xml_node& node) {
    // Only ordinary text qualifies: a CDATA section holding just spaces still counts as a node.
    return node.type() == pugi::node_pcdata && isBlank(node.value());
}

std::string describe(const pugi::xml_node& node) {
    switch (node.type()) {
    case pugi::node_comment:
        return "a comment";
    case pugi::node_pi:
        return "a processing instruction";
    case pugi::node_cdata:
        return "a CDATA section";
    case pugi::node_pcdata:
        return "text " + quote(node.value());
    // Takes in both the XML declaration and a doctype. Callers deal with elements before they get
    // here.
    default:
        return "a declaration";
    }
}

// Accepts only text that is a number from end to end: "7" and "-3" pass, while "7 ", "+7", an
// empty string and a value too large for int are refused.
bool parseInt(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Keeps empty items so that stray commas stay visible: "a,,b" gives "a", "" and "b", and an empty
// string gives one empty item.
std::vector<std::string> splitItems(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // For the last item comma is npos, and the oversized length is cut to what remains of the
        // text.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// The state of one walk over a catalogue.
class Walk {
  public:
    Walk(const WordLists& words, Report& report, std::string_view file, std::string_view bytes)
        : report_(report), file_(file), lines_(bytes), levels_(words, report, file) {}

    void run(const pugi::xml_document& doc, CatalogueStats& stats);

  private:
    // Node offsets count from the start of the parsed buffer, so lines_ must be built from the
    // same bytes that were parsed.
    int line(const pugi::xml_node& node) const { return lines_.lineOf(node.offset_debug()); }
    void fault(const pugi::xml_node& node, Address at, std::string message) {
        report_.fault(file_, line(node), at, std::move(message));
    }

    void pack(const pugi::xml_node& node, Address at, CatalogueStats& stats);
    void world(const pugi::xml_node& node, Address at, CatalogueStats& stats);
    // Returns the number of letters the level offers, or -1 when unknown.
    int level(const pugi::xml_node& node, Address at, CatalogueStats& stats);
    LevelList list(const pugi::xml_node& element, Address at);

    Report& report_;
    std::string file_;
    LineIndex lines_;
    LevelChecker levels_;
    // Number of the next level across the whole catalogue, not restarted for each pack or world.
    int ordinal_ = 0;
    // Sorted offered letters -> the first level that offers them.
    std::unordered_map<std::string, Address> letterSets_;
};

void Walk::run(const pugi::xml_document& doc, CatalogueStats& stats) {
    pugi::xml_node root;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() != pugi::node_element) continue;
        // The first element becomes the root. Later ones are reported but not walked.
        if (!root)
            root = node;
        else
            fault(node, {}, "second root element <" + std::string(node.name()) + ">");
    }
    if (!root) {
        report_.fault(file_, 1, {}, "no root element");
        return;
    }
    if (std::string_view(root.name()) != "xml") {
        fault(root, {}, "root element is <" + std::string(root.name()) + ">, expected <xml>");
        return;
    }
    int packs = 0;
    for (pugi::xml_node node : root.children("category")) {
        // Equality makes this fire once, on the eighth pack, whose index is 7. Surplus packs are
        // still checked and counted.
        if (packs == kMaxPacks) fault(node, {packs}, "more than 7 packs");
        pack(node, {packs}, stats);
        ++packs;
    }
    if (packs == 0) fault(root, {}, "no <category> packs");
}

void Walk::pack(const pugi::xml_node& node, Address at, CatalogueStats& stats) {
    stats.addPack();
    if (!node.attribute("name")) fault(node, at, "pack has no name attribute");
    at.world = 0;
    for (pugi::xml_node child : node.children()) {
        if (ignorable(child)) continue;
        if (at.world == kMaxWorldsPerPack) fault(child, at, "more than 5 worlds in one pack");
        if (child.type() == pugi::node_element)
            world(child, at, stats);
        else
            fault(child, at, describe(child) + " between worlds; the game would count it as a world");
        // Moves on for stray nodes too, because the game counts them; otherwise the positions of
        // later worlds would not match the game's.
        ++at.world;
    }
    // Builds a fresh address from the pack alone, since at.world is 0 here and would point to a
    // world that does not exist.
    if (at.world == 0) fault(node, {at.pack}, "pack has no worlds");
}

void Walk::world(const pugi::xml_node& node, Address at, CatalogueStats& stats) {
    stats.addWorld();
    if (!node.attribute("title")) fault(node, at, "world has no title attribute");
    bool maxKnown = false;
    int maxLetters = 0;
    if (pugi::xml_attribute attr = node.attribute("maxletters"); !attr)
        fault(node, at, "world has no maxletters attribute");
    else if (!(maxKnown = parseInt(attr.value(), maxLetters)))
        fault(node, at, "maxletters " + quote(attr.value()) + " is not an integer");

    // Stays -1 while no level has a known letter count, and the comparison below is then skipped.
    // With levels returning 5, -1 and 7 it ends at 7, so maxletters="6" is a fault.
    int largest = -1;
    at.level = 0;
    for (pugi::xml_node child : node.children()) {
        if (ignorable(child)) continue;
        if (child.type() == pugi::node_element)
            largest = std::max(largest, level(child, at, stats));
        else
            fault(child, at, describe(child) + " between levels; the game would count it as a level");
        ++at.level;
    }
    int count = at.level;
    // The remaining faults concern the world, so the level index, now one past the last level, is
    // taken out of the address.
    at.level = -1;
    if (count == 0) fault(node, at, "world has no levels");
    if (maxKnown && largest >= 0 && maxLetters != largest)
        fault(node, at,
              "maxletters is " + std::to_string(maxLetters) + " but its largest level offers " +
                  std::to_string(largest) + " letters");
}

// Collects an element's text and splits it at commas. Faults use the element's own line, even when
// a child causes them. An element with no content is still a present list, holding one empty item.
LevelList Walk::list(const pugi::xml_node& element, Address at) {
    LevelList out;
    out.line = line(element);
    std::string tag = "<" + std::string(element.name()) + ">";
    std::string text;
    bool plain = true;
    for (pugi::xml_node child : element.children()) {
        switch (child.type()) {
        case pugi::node_pcdata:
            text += child.value();
            break;
        case pugi::node_element:
            fault(element, at,
                  tag + " holds markup <" + std::string(child.name()) + ">; lists are plain text");
            plain = false;
            break;
        default:
            fault(element, at, tag + " holds " + describe(child) + "; lists are plain text");
            plain = false;
            break;
        }
    }
    // Works because parsing leaves escapes undecoded: a reference such as &#97; still shows its
    // ampersand here, where decoding would have turned it into a plain letter.
    if (plain && text.find('&') != std::string::npos) {
        fault(element, at, tag + " holds a character reference or entity; lists are plain text");
        plain = false;
    }
    // A list with any markup fault is marked absent and gets no items, so its partial text is not
    // checked as if it were the real list.
    out.present = plain;
    if (plain) out.items = splitItems(text);
    return out;
}

int Walk::level(const pugi::xml_node& node, Address at, CatalogueStats& stats) {
    LevelData data;
    data.at = at;
    data.line = line(node);
    data.ordinal = ordinal_++;
    pugi::xml_attribute bonus = node.attribute("bonus");
    if (!bonus) fault(node, at, "level has no bonus attribute");
    // Only the exact value "yes" makes a bonus level; a missing attribute reads as empty text and
    // so counts as not bonus.
    data.bonus = std::string_view(bonus.value()) == "yes";

    struct Slot {
        const char* name;
        LevelList LevelData::*list;
        bool required;
        bool seen = false;
    };
    // Ties each element name to the field it fills. additional_letters is required only in bonus
    // levels but is read wherever it appears.
    Slot slots[] = {{"letters", &LevelData::letters, true},
                    {"words", &LevelData::words, true},
                    {"additional_words", &LevelData::extras, true},
                    {"solved_words", &LevelData::solved, true},
                    {"additional_letters", &LevelData::additionalLetters, data.bonus}};
    // The game takes the first element of each name; later ones are never read.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        for (Slot& slot : slots) {
            if (slot.seen || std::strcmp(child.name(), slot.name) != 0) continue;
            // Set before the contents are judged, so a malformed list is not reported as missing
            // as well.
            slot.seen = true;
            data.*slot.list = list(child, at);
        }
    }
    for (const Slot& slot : slots)
        if (slot.required && !slot.seen) fault(node, at, "missing <" + std::string(slot.name) + "> element");

    LevelSummary summary = levels_.check(data);
    stats.addLevel(summary.offeredCount, summary.targets, summary.extras, data.bonus);

    if (data.ordinal == 0 && (summary.offeredCount != 3 || summary.targets != 3))
        report_.warning(file_, data.line, at,
                        "first level offers " + std::to_string(summary.offeredCount) + " letters and " +
                            std::to_string(summary.targets) + " targets; a gentle start has 3 and 3");

    // Without known letters there is nothing to compare, so the level enters no letter set and -1
    // keeps it out of the world's maximum.
    if (!summary.offeredKnown || summary.offeredCount == 0) return -1;
    // Writes each letter as often as it is offered, in alphabetical order, so levels listing
    // t,e,n,s and n,e,s,t both give "enst". Repeats count: "aab" and "ab" are different sets.
    std::string key;
    for (int i = 0; i < 26; ++i)
        key.append(static_cast<std::size_t>(summary.offered[i]), static_cast<char>('a' + i));
    // An existing entry is left as it is, so a third level with the same letters is also reported
    // against the first, not the second.
    auto [seen, isNew] = letterSets_.try_emplace(key, at);
    if (!isNew) {
        const Address& first = seen->second;
        fault(node, at,
              "offers the same letters as pack " + std::to_string(first.pack) + " world " +
                  std::to_string(first.world) + " level " + std::to_string(first.level));
    }
    return summary.offeredCount;
}

} // namespace

CatalogueChecker::CatalogueChecker(const WordLists& words, Report& report) : words_(words), report_(report) {}

CatalogueStats CatalogueChecker::check(std::string_view file, std::string_view bytes) {
    CatalogueStats stats;
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), kParseFlags, pugi::encoding_utf8);
    // Nothing is walked after a parse error, so the statistics come back without any counts. The
    // truncation hint depends on where parsing stopped: in a file of 100 bytes, an offset of 99 or
    // more earns it, unless the error is that there is no document element at all.
    if (!result) {
        LineIndex lines(bytes);
        std::string message = std::string("XML error: ") + result.description();
        // pugixml names a cut-off file by whatever it was in the middle of.
        if (result.status != pugi::status_no_document_element &&
            result.offset + 1 >= static_cast<std::ptrdiff_t>(bytes.size()))
            message += " at the end of the file; is it truncated?";
        // The lower bound of 1 keeps the reported line valid whatever the lookup returns for the
        // offset.
        report_.fault(file, std::max(1, lines.lineOf(result.offset)), {}, std::move(message));
        return stats;
    }
    Walk walk(words_, report_, file, bytes);
    walk.run(doc, stats);
    return stats;
}

} // namespace wn::contentcheck
