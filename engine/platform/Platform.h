#pragma once
// The device services the game asks of its host: opening a link in the browser,
// the persistent data folder, local date and time, and keeping the screen awake.
// The app creates one; components reach it through their EngineContext.
#include "engine/platform/LocalDateTime.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wn {

class Platform {
  public:
    // Hands a checked URL to whatever shows it; returns whether that worked.
    using LinkOpener = std::function<bool(std::string_view url)>;
    using Clock = std::function<LocalDateTime()>;

    // Headless (also when WORDNEST_HEADLESS is set to anything but "0") records
    // links instead of opening them, so no test or script run ever starts a browser.
    explicit Platform(bool headless = false);

    bool headless() const { return headless_; }

    // Opens an http or https link in the system browser. Anything else, and URLs
    // with spaces or control characters, are refused with a log line.
    bool openLink(std::string_view url);

    // Whether openLink would accept this URL.
    static bool isOpenableLink(std::string_view url);

    // Replaces the desktop opener (tests). An empty function restores it.
    void setLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }

    // Every link openLink accepted, oldest first.
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }

    // The folder for the preference store and caches: the override (--data-dir),
    // else $XDG_DATA_HOME/wordnest, else $HOME/.local/share/wordnest. Created with
    // its parents. Empty, with an error logged, when it cannot be had.
    static std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> override);

    // The folder of the running binary (from /proc/self/exe); empty when unknown.
    static std::filesystem::path executableDir();
    // Where shipped content may be, in order: $WORDNEST_CONTENT (how tests are
    // pointed at a build's content), "content" beside the binary, ../share/<appName>
    // beside it (an installed game), then "content" up to three folders above the
    // binary (tests and benchmarks deeper in a build tree). The caller picks the
    // first that suits it.
    static std::vector<std::filesystem::path> contentCandidates(std::string_view appName);
    // The first candidate that is a folder; empty when none is.
    static std::filesystem::path defaultContentDir(std::string_view appName);

    // The origin of the page the browser build runs in ("https://host:port");
    // empty on the desktop.
    static std::string pageOrigin();

    // Local wall-clock time from the clock (the system's unless a test set one).
    LocalDateTime now() const;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // A clock on the calendar date `day` whose time of day stays the system's
    // (--date and the scripts' `date`: visits still carry a real time).
    static Clock clockOnDate(LocalDateTime day);
    static LocalDateTime systemNow();

    // Keeps the screen from dimming while on. Applied to SDL when video is up;
    // call syncKeepAwake() after video starts so SDL matches the remembered state.
    void setKeepAwake(bool on);
    bool keepAwake() const { return keepAwake_; }
    void syncKeepAwake() const;

  private:
    static bool spawnOpener(std::string_view url);

    bool headless_;
    bool keepAwake_ = false;
    LinkOpener opener_;
    Clock clock_;
    std::vector<std::string> openedLinks_;
};

} // namespace wn
