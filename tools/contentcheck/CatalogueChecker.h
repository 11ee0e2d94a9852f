#pragma once
// Checks one level catalogue: its XML, the structure the game walks (packs,
// worlds, levels and their lists) and, through LevelChecker, every level.
#include "tools/contentcheck/CatalogueStats.h"
#include "tools/contentcheck/Report.h"
#include "tools/contentcheck/WordLists.h"

#include <string_view>

namespace wn::contentcheck {

class CatalogueChecker {
  public:
    CatalogueChecker(const WordLists& words, Report& report);

    // `file` names the catalogue in the report; `bytes` is its whole content.
    CatalogueStats check(std::string_view file, std::string_view bytes);

  private:
    const WordLists& words_;
    Report& report_;
};

} // namespace wn::contentcheck
