#pragma once
// Counts that show the shape of a catalogue: how big it is and how its levels
// grow from the first to the last.
#include <ostream>
#include <string_view>
#include <vector>

namespace wn::contentcheck {

class CatalogueStats {
  public:
    void addPack() { ++packs_; }
    void addWorld() { ++worlds_; }
    void addLevel(int offeredLetters, int targets, int extras, bool bonus);

    int packs() const { return packs_; }
    int worlds() const { return worlds_; }
    int levels() const { return static_cast<int>(letters_.size()); }
    int bonusLevels() const { return bonus_; }

    // A few lines, each starting with "file: ".
    void print(std::ostream& out, std::string_view file) const;

  private:
    int packs_ = 0;
    int worlds_ = 0;
    int bonus_ = 0;
    std::vector<int> letters_;
    std::vector<int> targets_;
    std::vector<int> extras_;
};

} // namespace wn::contentcheck
