#pragma once
// The ad placement policy, reached through AdsHandler::Instance by the screens
// that ask for an advertisement at a named moment of play. One live instance
// survives scene loads; a copy a later scene brings removes itself.
//
// No ad network is wired in yet, so the handler keeps a record of every
// request (which placement, when) and shows nothing. It never reports an
// advertisement as shown: there is no result to read, only the record.
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class AdsHandler : public wn::Component {
  public:
    static AdsHandler* Instance;

    static constexpr std::string_view pausePlacement = "pause";
    static constexpr std::string_view gameWinPlacement = "gameWin";

    struct Request {
        std::string placement;
        double time = 0;     // game seconds
        double realTime = 0; // real seconds
        std::uint64_t frame = 0;
    };

    // Whether the device had a network when this instance was created.
    bool internetAwailable = false;

    void awake() override;
    void onDestroy() override;

    // The pause control was pressed (also when the level has already ended).
    void ShowAdsAtPause();
    // A won level, or the rate prompt's "later" control.
    void ShowAdsAtGameWin();

    // Every request so far, oldest first.
    const std::vector<Request>& requests() const { return requests_; }
    int requestCount(std::string_view placement) const;
    void clearRequests() { requests_.clear(); }

  private:
    void record(std::string_view placement);

    std::vector<Request> requests_;
};
