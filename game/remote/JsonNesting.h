#pragma once
// A cheap look at how deep a JSON text nests, before the parser (which
// recurses) ever sees it. Brackets inside strings, escaped quotes included,
// do not count.
#include <string_view>

// True when no array or object in `text` nests deeper than `limit` levels.
// Stops at the first bracket past the limit; does not check that the text is JSON.
bool jsonNestsWithin(std::string_view text, int limit);
