#pragma once
// Draws the sandbox networks' advertisements: a full-screen overlay marked
// "Test ad" for interstitials (Close after 3 s), videos (a countdown, Skip
// after 5 s) and rewarded videos (a countdown, Skip after 5 s, Close at the
// end, which alone earns the reward), and the bottom banner strip. Lives on
// the persistent scene's top canvas; the scene builder makes its parts.
//
// Times are real seconds: an advertisement runs on while the game's time is
// slowed or stopped behind it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ads/SandboxAdScreen.h"

#include <memory>
#include <optional>

namespace wn {
class Text;
class Image;
class Button;
} // namespace wn

class SandboxAdOverlay : public wn::Component {
  public:
    static SandboxAdOverlay* instance;

    static constexpr double closeAfterSeconds = 3;
    static constexpr double skipAfterSeconds = 5;

    // Parts, bound by the scene builder.
    wn::Ref<wn::SceneObject> adPanel;
    wn::Image* adBackground = nullptr;
    wn::Text* badgeText = nullptr;
    wn::Text* sourceText = nullptr;
    wn::Text* headlineText = nullptr;
    wn::Text* bodyText = nullptr;
    wn::Text* countdownText = nullptr;
    wn::Button* closeButton = nullptr;
    wn::Button* skipButton = nullptr;
    wn::Ref<wn::SceneObject> bannerPanel;
    wn::Image* bannerBackground = nullptr;
    wn::Text* bannerText = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    // An ad on screen counts down and unlocks its buttons by the clock.
    bool wantsFrames() const override { return current_.has_value(); }
    void onDestroy() override;

    const std::shared_ptr<SandboxAdScreen>& screen() const { return screen_; }
    bool showingAd() const { return current_.has_value(); }

    // The controls (also reachable by scripts through the buttons).
    void ClosePressed();
    void SkipPressed();

  private:
    void begin(SandboxAdShow show);
    void end(SandboxAdOutcome outcome);
    void refreshBanner();
    double elapsed() const;

    std::shared_ptr<SandboxAdScreen> screen_ = std::make_shared<SandboxAdScreen>();
    std::optional<SandboxAdShow> current_;
    double startedAt_ = 0;
    std::uint64_t bannerRevision_ = ~std::uint64_t(0);
};
