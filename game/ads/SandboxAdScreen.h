#pragma once
// What the sandbox networks put on the screen: at most one full-screen
// advertisement at a time and the bottom banner. The networks call in from
// any thread; SandboxAdOverlay, on the main loop, draws what is here and
// reports back how each show ended.
#include "game/ads/AdServerAnswer.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class SandboxAdKind { Interstitial, Video, Rewarded };
// Closed: an interstitial's Close. Skipped: a video left early. Completed: a
// video watched to the end. Failed: it could not be shown.
enum class SandboxAdOutcome { Closed, Skipped, Completed, Failed };

struct SandboxAdShow {
    SandboxAdKind kind = SandboxAdKind::Interstitial;
    AdCreative creative;
    std::string source; // which network asked, for the overlay's caption
    // Called once on the main loop when the show ends.
    std::function<void(SandboxAdOutcome)> done;
};

class SandboxAdScreen {
  public:
    // Any thread. A show while another is queued or up fails at once.
    void present(SandboxAdShow show);
    // The overlay: the next show to draw, if any; the screen is busy until finish().
    std::optional<SandboxAdShow> takeNext();
    void finish();
    bool busy() const;

    // Banners by owner ("placement", "unit"); the newest visible one is drawn.
    void setBanner(const std::string& owner, const AdCreative& creative);
    void hideBanner(const std::string& owner);
    void removeBanner(const std::string& owner);
    struct Banner {
        std::string owner;
        AdCreative creative;
    };
    std::optional<Banner> visibleBanner() const;
    std::uint64_t bannerRevision() const;

    // Told (from whichever thread made the change) when there is something new
    // to draw, so a main loop asleep on a still screen comes round to it.
    void setWake(std::function<void()> wake);

  private:
    void notify();
    struct Slot {
        std::string owner;
        AdCreative creative;
        bool visible = true;
    };
    mutable std::mutex mutex_;
    std::optional<SandboxAdShow> pending_;
    bool showing_ = false;
    std::vector<Slot> banners_;
    std::uint64_t bannerRevision_ = 0;
    std::function<void()> wake_;
};
