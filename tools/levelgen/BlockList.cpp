/*
 * Reads the blocked words into a set: load takes in the whole file and parse checks it line by
 * line. A bad line is logged and skipped while later ones are still added, so the set can hold
 * words even when the result is false.
 */
#include "tools/levelgen/BlockList.h"

#include "engine/platform/Log.h"

#include <fstream>
#include <sstream>

namespace wn::levelgen {

bool BlockList::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("levelgen: cannot read block list " + file.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

bool BlockList::parse(std::string_view text, std::string_view source) {
    bool ok = true;
    int lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further newline the rest becomes empty, so an unterminated last line is still
        // read.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNo;
        // Otherwise each word of a file with Windows line ends would be refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        bool plain = true;
        for (char c : line)
            plain = plain && c >= 'a' && c <= 'z';
        if (!plain) {
            log::error(std::string(source) + ":" + std::to_string(lineNo) + ": not a lower-case word: \"" +
                       std::string(line) + "\"");
            ok = false;
            continue;
        }
        words_.emplace(line);
    }
    return ok;
}

} // namespace wn::levelgen
