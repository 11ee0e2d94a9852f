/*
 * Runs one prefs command in stages: it sorts the arguments into a data folder and command words,
 * takes the folder's lock, then opens the store and dumps, reads or clears it. Usage errors return
 * before the lock is tried, so they touch no file. Results go to out and complaints to err, which
 * keeps the two apart for scripts.
 */
#include "engine/prefs/PrefsCommand.h"

#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <cstdio>
#include <ostream>

namespace wn {
namespace {

constexpr const char* kUsage = "usage: wordnest prefs [--data-dir DIR] [dump | get KEY | delete-all]";

// Doubling the backslash keeps the result unambiguous: a newline becomes \n, while a backslash
// followed by the letter n becomes \\n.
std::string escape(std::string_view text, bool isKey) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case ' ':
            // The text "a b" comes out as a\sb in a key but unchanged in a value, which runs to
            // the end of the line.
            if (isKey) {
                out += "\\s";
                break;
            }
            [[fallthrough]];
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string formatValue(const PreferenceStore::Value& v) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", double(*f));
        return buf;
    }
    return escape(std::get<std::string>(v), false);
}

} // namespace

int runPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    std::string dir = dataDir;
    std::vector<std::string> words;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) {
                err << "--data-dir needs a folder; " << kUsage << "\n";
                return 2;
            }
            // Steps over the folder too, so it is not taken for a command word; the last
            // --data-dir wins.
            dir = args[++i];
        } else {
            words.push_back(args[i]);
        }
    }
    const std::string command = words.empty() ? "dump" : words[0];
    // Counts the command word itself, so get needs exactly two words and the others take no
    // argument.
    const size_t wanted = command == "get" ? 2 : 1;
    if ((command != "dump" && command != "get" && command != "delete-all") || words.size() > wanted ||
        (command == "get" && words.size() < 2)) {
        err << kUsage << "\n";
        return 2;
    }
    if (dir.empty()) {
        err << "no data folder given; " << kUsage << "\n";
        return 2;
    }

    // Declared before the store, so it is released only after the store is destroyed. A lock that
    // failed for another reason than a running game does not stop the command.
    DataFolderLock lock(dir);
    if (lock.heldElsewhere()) {
        err << lock.error() << "\n";
        return 1;
    }

    SqlitePreferenceStore store(dir);
    if (command == "dump") {
        for (const std::string& key : store.keys()) {
            const PreferenceStore::Value* v = store.find(key);
            out << escape(key, true) << ' ' << prefKindName(*store.kindOf(key)) << ' ' << formatValue(*v)
                << '\n';
        }
        return 0;
    }
    if (command == "get") {
        const PreferenceStore::Value* v = store.find(words[1]);
        if (!v) {
            err << "no stored key " << words[1] << "\n";
            return 1;
        }
        out << formatValue(*v) << '\n';
        return 0;
    }
    // This empties the values in memory; the result of save() decides the exit status.
    store.deleteAll();
    if (!store.save()) {
        err << "could not write " << store.path() << "; nothing was deleted\n";
        return 1;
    }
    return 0;
}

} // namespace wn
