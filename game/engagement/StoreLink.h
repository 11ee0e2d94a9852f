#pragma once
// Opening the game's store page, shared by every rate control. Only http and
// https links are opened (the platform refuses anything else); a link that
// cannot be opened is logged and otherwise changes nothing for the caller.
#include <string_view>

namespace wn {
struct EngineContext;
}

class StoreLink {
  public:
    // Returns whether the link was handed to the browser.
    static bool open(wn::EngineContext& context, std::string_view url);

    StoreLink() = delete;
};
