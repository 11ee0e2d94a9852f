#pragma once
// Words a family game never shows or accepts. The file holds one lower-case
// word per line; a line starting with '#' is a comment and blank lines are
// skipped. The content checker reads the same format.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace wn::levelgen {

class BlockList {
  public:
    // False (with a log line naming the file and line) when the file cannot be
    // read or holds an entry that is not a plain lower-case word.
    bool load(const std::filesystem::path& file);
    // Parses text as if it were the file's contents; source names it in log lines.
    bool parse(std::string_view text, std::string_view source);

    bool contains(std::string_view word) const { return words_.find(word) != words_.end(); }
    const std::set<std::string, std::less<>>& words() const { return words_; }

  private:
    std::set<std::string, std::less<>> words_;
};

} // namespace wn::levelgen
