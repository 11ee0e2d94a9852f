/*
 * Exercises the platform layer with its outside effects replaced or contained. Links go to a
 * lambda instead of a real opener, the clock is injected, and environment changes are undone by a
 * guard object. Data folder tests work inside a temporary folder of their own and remove it
 * afterwards. Refusals and errors are checked through captured log text as well as return values,
 * so the wording of those messages is part of what the tests hold fixed.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace wn {
namespace {

namespace fs = std::filesystem;

// Each URL is tried through both openLink and isOpenableLink, so the two must keep giving the same
// answer. The refused rows cover a missing or different scheme, an empty host, and spaces or
// control characters anywhere in the text.
TEST(PlatformLinks, OnlyPlainHttpAndHttpsLinksReachTheOpener) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/path?q=1#top", true},
        {"HTTPS://Example.com/Store", true},
        {"https://play.google.com/store/apps/details?id=com.wordnest.game", true},
        {"https://example.com/%20encoded", true},
        {"", false},
        {"example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:team@example.com", false},
        {"market://details?id=com.wordnest.game", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm -rf", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
    };
    log::setEchoToStderr(false);
    Platform platform;
    std::vector<std::string> handed;
    // The lambda copies the URL into handed, because a string_view does not own the text it points
    // to.
    platform.setLinkOpener([&](std::string_view url) {
        handed.emplace_back(url);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new capture for each URL, so that the line break count below concerns this URL alone.
        log::Capture cap;
        handed.clear();
        EXPECT_EQ(platform.openLink(c.url), c.opens);
        EXPECT_EQ(Platform::isOpenableLink(c.url), c.opens);
        if (c.opens) {
            // ASSERT rather than EXPECT, since the next line reads element 0 and must not run on
            // an empty list.
            ASSERT_EQ(handed.size(), 1u);
            EXPECT_EQ(handed[0], c.url); // passed on untouched, as one argument
        } else {
            EXPECT_TRUE(handed.empty());
            EXPECT_TRUE(cap.contains("openLink: refused"));
            // The log line stays on one line whatever the URL held.
            EXPECT_EQ(cap.count("\n"), 1);
        }
    }
    log::setEchoToStderr(true);
}

TEST(PlatformLinks, OpenerFailureIsReportedAndHeadlessOnlyRecords) {
    Platform failing;
    failing.setLinkOpener([](std::string_view) { return false; });
    // A valid link still gives false here: the result of openLink includes what the opener
    // answered, not just the check of the URL.
    EXPECT_FALSE(failing.openLink("https://example.com"));

    log::setEchoToStderr(false);
    // No opener is set on this one. An accepted link counts as opened and is recorded and logged,
    // while a refused link gives false and leaves no entry in openedLinks().
    Platform headless(/*headless=*/true);
    log::Capture cap;
    EXPECT_TRUE(headless.openLink("https://example.com/privacy"));
    EXPECT_FALSE(headless.openLink("file:///etc/passwd"));
    EXPECT_EQ(headless.openedLinks(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(cap.contains("openLink (headless): https://example.com/privacy"));
    log::setEchoToStderr(true);
}

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
  public:
    // A null value removes the variable, which differs from setting it to an empty string. The old
    // value is saved before the change.
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    // Keeps only the first value seen for a name. Tests call set repeatedly for the same variable,
    // and saving again would store the test's own value and restore that at the end.
    void remember(const char* name) {
        for (auto& s : saved_)
            if (s.first == name) return;
        const char* v = std::getenv(name);
        // The text is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional records that the variable was not set, so the destructor removes it
        // instead of leaving an empty one.
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PlatformLinks, HeadlessFollowsTheEnvironment) {
    EnvGuard env;
    env.set("WORDNEST_HEADLESS", "1");
    EXPECT_TRUE(Platform().headless());
    env.set("WORDNEST_HEADLESS", "0");
    EXPECT_FALSE(Platform().headless());
    // The variable is still "0" at this point, so this shows that the constructor argument wins
    // over the environment.
    EXPECT_TRUE(Platform(true).headless());
}

// Gives each test an empty root folder and a guard for the environment. The guard is a member, so
// the variables return to their old values when the fixture is destroyed, after TearDown has run.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("wn-data-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        log::setEchoToStderr(false);
    }
    void TearDown() override {
        log::setEchoToStderr(true);
        fs::remove_all(root);
    }
    fs::path root;
    EnvGuard env;
};

TEST_F(DataFolderTest, ChoosesOverrideThenXdgThenHome) {
    // These strings must outlive the table, which holds only pointers from c_str().
    const std::string xdg = (root / "xdg").string();
    const std::string home = (root / "home").string();
    struct Case {
        const char* name;
        std::optional<fs::path> override;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"override wins", root / "given" / "deep", xdg.c_str(), home.c_str(), root / "given" / "deep"},
        {"xdg data home", std::nullopt, xdg.c_str(), home.c_str(), root / "xdg" / "wordnest"},
        {"empty override is no override", fs::path(), xdg.c_str(), home.c_str(), root / "xdg" / "wordnest"},
        {"no xdg", std::nullopt, nullptr, home.c_str(), root / "home" / ".local" / "share" / "wordnest"},
        {"empty xdg", std::nullopt, "", home.c_str(), root / "home" / ".local" / "share" / "wordnest"},
        {"relative xdg is ignored", std::nullopt, "rel/xdg", home.c_str(),
         root / "home" / ".local" / "share" / "wordnest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        const fs::path got = Platform::resolveDataFolder(c.override);
        EXPECT_EQ(got, c.expected);
        // The root starts empty, so this also proves that the folder is created, including missing
        // parents such as "given" above "deep".
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataFolderTest, SaysWhyWhenThereIsNoFolder) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // cases run.
    std::ofstream(root / "plain-file") << "not a folder";
    struct Case {
        const char* name;
        std::optional<fs::path> override;
        const char* home;
        const char* message;
    };
    // Neither variable is set in these rows, so a bad override has nothing to fall back on.
    const Case cases[] = {
        {"nowhere to put it", std::nullopt, nullptr, "neither XDG_DATA_HOME nor HOME is set"},
        {"parent is a file", root / "plain-file" / "wordnest", nullptr, "data folder: cannot create"},
        {"the path is a file", root / "plain-file", nullptr, "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.set("XDG_DATA_HOME", nullptr);
        env.set("HOME", c.home);
        log::Capture cap;
        // An empty path is the sign of failure, and the reason is found only in the log.
        EXPECT_EQ(Platform::resolveDataFolder(c.override), fs::path());
        EXPECT_TRUE(cap.contains(c.message)) << cap.all();
    }
}

TEST(PlatformTime, NowComesFromTheInjectedClock) {
    Platform platform;
    const LocalDateTime fixed = *LocalDateTime::make(2026, 12, 23, 4, 28, 55);
    platform.setClock([&] { return fixed; });
    EXPECT_EQ(platform.now().format(), "2026-12-23 04:28:55");
    EXPECT_EQ(platform.now().weekday, 3);

    // The system clock's reading is a valid date whose weekday agrees with the calendar.
    const LocalDateTime sys = Platform::systemNow();
    // make receives no weekday, so the one in checked is derived from the date and can be compared
    // with the system's.
    auto checked = LocalDateTime::make(sys.year, sys.month, sys.day, sys.hour, sys.minute, sys.second);
    ASSERT_TRUE(checked.has_value()) << sys.format();
    EXPECT_EQ(checked->weekday, sys.weekday);
}

// SDL's setting is the inverse of ours: keeping awake means the screen saver is disabled. A
// request made before video starts takes effect at syncKeepAwake, while later requests reach SDL
// at once.
TEST(PlatformKeepAwake, FollowsTheRememberedStateOnceVideoIsUp) {
    EnvGuard env;
    // The offscreen driver lets the test run without a display. A driver already chosen in the
    // environment is respected.
    if (!std::getenv("SDL_VIDEODRIVER")) env.set("SDL_VIDEODRIVER", "offscreen");
    Platform platform;
    platform.setKeepAwake(true); // before video: only remembered
    EXPECT_TRUE(platform.keepAwake());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL normally disables the screen saver when video starts, so without this line the check
    // after the sync could pass even if the sync did nothing.
    SDL_EnableScreenSaver(); // start from the other state than wanted
    platform.syncKeepAwake();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    platform.setKeepAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_FALSE(platform.keepAwake());
    platform.setKeepAwake(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace wn
