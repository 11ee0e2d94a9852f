#pragma once
// `wordnest prefs [dump | get KEY | delete-all]`: looks at or clears the
// player's stored preferences from the command line (development, support and
// the end-to-end scripts). The app's main parses --data-dir and hands the rest
// of the words here; a --data-dir among them is honoured too.
#include <iosfwd>
#include <string>
#include <vector>

namespace wn {

// Output format, one line per stored key, sorted by key (byte order):
//
//     KEY KIND VALUE
//
// KIND is int, float or string. Floats are printed with 9 significant digits
// (%.9g), which reads back as the very same float. So that one key is always
// one line and the first two spaces always separate the fields, KEY and VALUE
// are escaped: a backslash is written as \\, a newline as \n, a carriage
// return as \r, a tab as \t; in KEY a space is also written as \s. Every
// other byte (UTF-8 included) is printed as stored. `get KEY` takes the key as
// it is (unescaped) and prints the value alone, escaped the same way.
//
// Exit status: 0 done; 1 the key is absent, the data folder is in use by a
// running game, or the preferences could not be written; 2 usage error.
int runPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

} // namespace wn
